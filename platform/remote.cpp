// Remote parameters on the desktop stand-in service: one GET of a JSON object of key/value
// pairs through the engine's web requests. Every value is kept as text, as the phone service
// keeps it; the getters convert on read and log an unreadable value once per key.
#include "platform/remote.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/io/web_requests.h"

namespace vok::platform {

namespace {

// Answers parameter reads from three maps of texts: registered defaults, values kept from an
// earlier start and values just fetched. Configure must set the address before Connect, which runs
// Update to reset the state, load the kept file and send the request. Success, failure or a
// missing service all end by setting remoteLoaded_, which tells Lookup whether to read the fetched
// or the kept map before the defaults. Getters convert the text at each read, and this set holds
// the keys already warned about until the next Update.
std::set<std::string, std::less<>>& WarnedKeys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}

void WarnOnce(std::string_view key, std::string_view text, std::string_view wanted) {
  auto& warned = WarnedKeys();
  if (warned.contains(key)) return;
  warned.emplace(key);
  spdlog::warn("Remote: parameter '{}' = '{}' is not {}; using the fallback", key, text.substr(0, 64),
               wanted);
}

std::optional<double> ParseDouble(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and skips no spaces. Requiring ptr to reach the end rejects
  // trailing characters as in "3.5x", and isfinite rejects "inf" and "nan", which from_chars
  // accepts.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) {
  // from_chars does not accept a leading plus, so it is removed and "+7" reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc{} && ptr == end) {
    // Parsing into a wider type lets the range be tested: "3000000000" fits a long long but not an
    // int, and gives no value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(value);
  }
  // A JSON document may write a whole number as 5.0.
  const auto real = ParseDouble(text);
  // "5.0" stops the integer parse at the point and arrives here as 5; "1e3" gives 1000, while
  // "5.5" is refused. The range is tested before the cast because converting an out-of-range
  // double to int is undefined.
  if (!real || *real != std::trunc(*real) || *real < std::numeric_limits<int>::min() ||
      *real > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*real);
}

}  // namespace

void Remote::Parameters::Default() {
  parameters_.clear();
}

void Remote::Parameters::Default(const std::string& key, const std::string& value) {
  // emplace leaves an existing entry untouched and reports false in second.
  if (!parameters_.emplace(key, value).second)
    spdlog::warn("Remote: default for '{}' registered twice; keeping the first", key);
}

void Remote::Parameters::Default(const std::string& key, int value) {
  Default(key, std::to_string(value));
}

const std::string* Remote::Parameters::Lookup(std::string_view key) {
  // The fetched map replaces the kept one as a whole: a key missing from the new document falls
  // back to its registered default, not to its kept value. The pointer returned leads into one of
  // the maps and is good only until that entry is removed or its map cleared.
  const Values& answered = remoteLoaded_ ? fetched_ : kept_;
  if (auto it = answered.find(key); it != answered.end()) return &it->second;
  // The service's own defaults are the registered values, so both phases fall back to them.
  if (auto it = parameters_.find(key); it != parameters_.end()) return &it->second;
  return nullptr;
}

std::string Remote::Parameters::GetString(std::string_view key, std::string_view fallback) {
  const std::string* text = Lookup(key);
  if (!text) return std::string(fallback);
  // Once loading is complete, an empty text counts as missing, even when it is the registered
  // default. Before that, an empty text is returned as it stands.
  if (remoteLoaded_ && text->empty()) return std::string(fallback);
  return *text;
}

int Remote::Parameters::GetInt(std::string_view key, int fallback) {
  const std::string* text = Lookup(key);
  if (!text) return fallback;
  if (auto value = ParseInt(*text)) return *value;
  WarnOnce(key, *text, "a whole number within 32 bits");
  return fallback;
}

double Remote::Parameters::GetDouble(std::string_view key, double fallback) {
  const std::string* text = Lookup(key);
  if (!text) return fallback;
  if (auto value = ParseDouble(*text)) return *value;
  WarnOnce(key, *text, "a number");
  return fallback;
}

float Remote::Parameters::GetFloat(std::string_view key, float fallback) {
  return static_cast<float>(GetDouble(key, fallback));
}

void Remote::Parameters::Update() {
  // The callback keeps its own copy of this number. If Update runs again before the answer
  // arrives, the counter moves from 1 to 2, and the first answer, still holding 1, is dropped.
  const int generation = ++generation_;
  remoteLoaded_ = false;
  fetched_.clear();
  kept_.clear();
  WarnedKeys().clear();
  // Read before the request goes out, so getters have the earlier values while the answer is
  // pending.
  if (!source_.empty()) kept_ = ReadKept();
  if (source_.empty()) {
    ActivateDefaults("no remote address is configured");
    return;
  }
  if (!web_) {
    // ActivateDefaults also clears the kept values just read, so they do not answer when there is
    // no web service.
    ActivateDefaults("no web service is running");
    return;
  }
  spdlog::info("Remote: fetching parameters from {}", source_);
  web_->Get(source_, [generation](engine::WebRequest& request) {
    if (generation != generation_) return;
    if (!request.succeeded()) {
      ActivateKept(fmt::format("the fetch of {} failed ({})", request.url(), request.error()));
      return;
    }
    // The file is rewritten only after a successful activation, so an unreadable answer never
    // replaces the last good document.
    if (Activate(request.text(), request.url())) Keep(fetched_);
  });
}

void Remote::Configure(engine::WebRequests* web, std::string source, std::string keptFile) {
  web_ = web;
  // Normalising here gives source_ one form, which ReadKept compares with the address in the file.
  // A relative path is resolved against the current directory at this moment.
  source_ = NormaliseSource(source);
  keptFile_ = std::move(keptFile);
}

void Remote::Connect() {
  Parameters::Update();
}

void Remote::ActivateDefaults(std::string_view reason) {
  spdlog::warn("Remote: {}; running on the default parameters", reason);
  // With both maps empty, Lookup can find only the registered defaults.
  fetched_.clear();
  kept_.clear();
  remoteLoaded_ = true;
}

void Remote::ActivateKept(std::string_view reason) {
  if (kept_.empty()) return ActivateDefaults(reason);
  spdlog::warn("Remote: {}; running on the {} parameters fetched in an earlier start", reason, kept_.size());
  // Lookup reads fetched_ once remoteLoaded_ is set, so the kept values must be copied there to go
  // on answering.
  fetched_ = kept_;
  remoteLoaded_ = true;
}

std::optional<Remote::Values> Remote::ReadDocument(std::string_view text, std::string_view origin,
                                                   std::string* why) {
  std::string error;
  const std::optional<engine::Json> document = engine::ParseJson(text, &error);
  if (!document) {
    *why = fmt::format("the document from {} is not JSON ({})", origin, error);
    return std::nullopt;
  }
  if (!document->is_object()) {
    *why = fmt::format("the document from {} is a JSON {}, not an object", origin, document->type_name());
    return std::nullopt;
  }
  Values values;
  // Each value ends up as text: 5 becomes "5", true becomes "true", and a string loses its quotes.
  // A null is left out, so Lookup goes on to the registered default.
  for (const auto& [key, value] : document->items()) {
    if (value.is_null()) {
      spdlog::warn("Remote: parameter '{}' is null; keeping its default", key);
      continue;
    }
    // Texts as they stand; numbers, booleans and nested documents (a song catalogue) as JSON.
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return values;
}

bool Remote::Activate(std::string_view documentText, std::string_view origin) {
  std::string why;
  std::optional<Values> values = ReadDocument(documentText, origin, &why);
  if (!values) {
    // A bad document still completes the loading phase, on the kept values or the defaults; false
    // tells the caller not to store it.
    ActivateKept(why);
    return false;
  }
  fetched_ = std::move(*values);
  remoteLoaded_ = true;
  spdlog::info("Remote: {} parameters activated from {}", fetched_.size(), origin);
  return true;
}

// The kept file records the address it came from: a document fetched from another service
// must not answer for this one.
Remote::Values Remote::ReadKept() {
  if (keptFile_.empty()) return {};
  std::ifstream file(keptFile_, std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  std::string error;
  const std::optional<engine::Json> kept = engine::ParseJson(text.str(), &error);
  // Each test guards the next: the document must exist and be an object before its members are
  // looked up.
  if (!kept || !kept->is_object() || !kept->contains("source") || !(*kept)["source"].is_string() ||
      !kept->contains("parameters")) {
    spdlog::warn("Remote: the kept parameters in {} are unreadable{}; ignoring them", keptFile_,
                 error.empty() ? "" : " (" + error + ")");
    return {};
  }
  if ((*kept)["source"].get<std::string>() != source_) return {};
  std::string why;
  // The parameters go through the same reader as a fetched document. Keep stored them as strings,
  // so they come back unchanged.
  std::optional<Values> values = ReadDocument((*kept)["parameters"].dump(), keptFile_, &why);
  if (!values) {
    spdlog::warn("Remote: {}; ignoring the kept parameters", why);
    return {};
  }
  return std::move(*values);
}

// Written beside and renamed over, so that a crash mid-write leaves the older copy whole.
void Remote::Keep(const Values& values) {
  if (keptFile_.empty()) return;
  engine::Json document = engine::Json::object();
  document["source"] = source_;
  document["parameters"] = engine::Json(values);
  const std::string temporary = keptFile_ + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << document.dump();
    if (!file.flush()) {
      spdlog::warn("Remote: cannot write {}; the next start will not know these parameters", temporary);
      return;
    }
  }
  // The stream is closed at the end of the block above, so the temporary file is complete before
  // it takes the kept file's name.
  std::error_code ec;
  std::filesystem::rename(temporary, keptFile_, ec);
  if (ec) spdlog::warn("Remote: cannot keep the parameters in {} ({})", keptFile_, ec.message());
}

std::string Remote::NormaliseSource(const std::string& source) {
  if (source.empty() || source.find("://") != std::string::npos) return source;
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(source, ec);
  return "file://" + (ec ? source : absolute.lexically_normal().string());
}

}  // namespace vok::platform
