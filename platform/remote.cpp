// Remote parameters on the desktop stand-in service: one GET of a JSON object of key/value
// pairs through the engine's web requests. Every value is kept as text, as the phone service
// keeps it; the getters convert on read and log an unreadable value once per key.
#include "platform/remote.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/io/web_requests.h"

namespace vok::platform {

namespace {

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
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc{} && ptr == end) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(value);
  }
  // A JSON document may write a whole number as 5.0.
  const auto real = ParseDouble(text);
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
  if (!parameters_.emplace(key, value).second)
    spdlog::warn("Remote: default for '{}' registered twice; keeping the first", key);
}

void Remote::Parameters::Default(const std::string& key, int value) {
  Default(key, std::to_string(value));
}

const std::string* Remote::Parameters::Lookup(std::string_view key) {
  if (remoteLoaded_) {
    if (auto it = fetched_.find(key); it != fetched_.end()) return &it->second;
  }
  // The service's own defaults are the registered values, so both phases fall back to them.
  if (auto it = parameters_.find(key); it != parameters_.end()) return &it->second;
  return nullptr;
}

std::string Remote::Parameters::GetString(std::string_view key, std::string_view fallback) {
  const std::string* text = Lookup(key);
  if (!text) return std::string(fallback);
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
  const int generation = ++generation_;
  remoteLoaded_ = false;
  fetched_.clear();
  WarnedKeys().clear();
  if (source_.empty()) {
    ActivateDefaults("no remote address is configured");
    return;
  }
  if (!web_) {
    ActivateDefaults("no web service is running");
    return;
  }
  spdlog::info("Remote: fetching parameters from {}", source_);
  web_->Get(source_, [generation](engine::WebRequest& request) {
    if (generation != generation_) return;
    if (!request.succeeded()) {
      ActivateDefaults(fmt::format("the fetch of {} failed ({})", request.url(), request.error()));
      return;
    }
    Activate(request.text(), request.url());
  });
}

void Remote::Configure(engine::WebRequests* web, std::string source) {
  web_ = web;
  source_ = NormaliseSource(source);
}

void Remote::Connect() {
  Parameters::Update();
}

void Remote::ActivateDefaults(std::string_view reason) {
  spdlog::warn("Remote: {}; running on the default parameters", reason);
  fetched_.clear();
  remoteLoaded_ = true;
}

void Remote::Activate(std::string_view documentText, std::string_view origin) {
  std::string error;
  const std::optional<engine::Json> document = engine::ParseJson(documentText, &error);
  if (!document) {
    ActivateDefaults(fmt::format("the document from {} is not JSON ({})", origin, error));
    return;
  }
  if (!document->is_object()) {
    ActivateDefaults(
        fmt::format("the document from {} is a JSON {}, not an object", origin, document->type_name()));
    return;
  }
  fetched_.clear();
  for (const auto& [key, value] : document->items()) {
    if (value.is_null()) {
      spdlog::warn("Remote: parameter '{}' is null; keeping its default", key);
      continue;
    }
    // Texts as they stand; numbers, booleans and nested documents (a song catalogue) as JSON.
    fetched_[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  remoteLoaded_ = true;
  spdlog::info("Remote: {} parameters activated from {}", fetched_.size(), origin);
}

std::string Remote::NormaliseSource(const std::string& source) {
  if (source.empty() || source.find("://") != std::string::npos) return source;
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(source, ec);
  return "file://" + (ec ? source : absolute.lexically_normal().string());
}

}  // namespace vok::platform
