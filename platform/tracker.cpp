// Tracker: both desktop back ends. The cloud one appends a JSON line per delivered event to
// analytics.jsonl (opened per event: events are rare, and a full disk then costs one event,
// logged, not the file); the engine one logs the custom event.
#include "platform/tracker.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "core/debug.h"
#include "core/framework_controller.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "platform/track_counter.h"

namespace vok::platform {

namespace {

using CountType = TrackCounter::CountType;

// Drops repeated keys (first one wins), as the service's map would refuse them.
EventParameters WithoutRepeats(const EventParameters& parameters) {
  EventParameters out;
  // The views point into `parameters`, which outlives the set, so no key is copied for the test.
  std::set<std::string_view> seen;
  for (const auto& [key, value] : parameters) {
    // insert reports false for a key already seen: a=1, b=2, a=3 becomes a=1, b=2, with the order
    // kept.
    if (!seen.insert(key).second) {
      spdlog::warn("event_key:{}", key);
      continue;
    }
    out.emplace_back(key, value);
  }
  return out;
}

// Builds text such as "level=3,score=90" for the log lines. Commas and equals signs inside values
// are not escaped, so it is not meant to be parsed.
std::string Joined(const EventParameters& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += ',';
    out += key + "=" + value;
  }
  return out;
}

std::string Count(CountType type) {
  return std::to_string(TrackCounter::GetCounter(type));
}

}  // namespace

// The array is indexed by the enumerator's number, so its order must follow AdsEvent: 3 gives
// "fullads_show". A new enumerator in the middle needs its name at the same place, or each later
// event is sent under a wrong name.
std::string_view Tracker::Name(AdsEvent e) {
  static constexpr std::string_view names[] = {
      "bannerads_show",      "bannerads_click", "bannerads_load_failed", "fullads_show",
      "fullads_click",       "fullads_finish",  "fullads_load",          "fullads_retry",
      "fullads_load_failed", "fullads_enter",   "videoads_show",         "videoads_click",
      "videoads_finish",     "videoads_retry",  "videoads_show_failed",  "videoads_enter"};
  const auto i = static_cast<std::size_t>(e);
  return i < std::size(names) ? names[i] : "unknown";
}

// A switch, so these names do not depend on the order or numbers of the enumerators, unlike the
// array lookups around it.
std::string_view Tracker::Name(CurrencyIncomeType t) {
  switch (t) {
    case CurrencyIncomeType::ad:
      return "ad";
    case CurrencyIncomeType::daily:
      return "daily";
    case CurrencyIncomeType::hourly:
      return "hourly";
    case CurrencyIncomeType::play:
      return "play";
    case CurrencyIncomeType::share:
      return "share";
    case CurrencyIncomeType::wheel:
      return "wheel";
    case CurrencyIncomeType::mission:
      return "mission";
    case CurrencyIncomeType::social:
      return "social";
  }
  return "unknown";
}

std::string_view Tracker::Name(ItemEvent e) {
  static constexpr std::string_view names[] = {"currency", "rad", "mission", "spin", "media"};
  const auto i = static_cast<std::size_t>(e);
  // The bounds test also covers a negative number, which turns into a very large index.
  return i < std::size(names) ? names[i] : "unknown";
}

std::string_view Tracker::Name(FireEvent e) {
  static constexpr std::string_view names[] = {"tutorial", "tutorial_start", "tutorial_finish"};
  const auto i = static_cast<std::size_t>(e);
  return i < std::size(names) ? names[i] : "unknown";
}

void Tracker::Configure(Output output) {
  output_ = std::move(output);
}

int Tracker::Progress() {
  const controllers::Controller* controller = vok::Settings::GetController();
  const float ratio = controller ? controller->GetLevelProgress() : 0.0f;
  // A level not built yet has no length: report 0 rather than a garbage percentage.
  if (!std::isfinite(ratio)) return 0;
  // The cast drops the fraction: 0.999 gives 99. It must stay behind the finite test, as
  // converting NaN or infinity to int is undefined behaviour.
  return static_cast<int>(100.0f * ratio);
}

// Taken afresh for each cloud event, so the values describe the moment of sending. Without a
// controller the screen is empty and the play time and currency figures are 0.
EventParameters Tracker::UserProperties() {
  const controllers::Controller* controller = vok::Settings::GetController();
  const int currency = controller ? controller->GetCurrency() : 0;
  const int beginCurrency = controller ? controller->GetBeginCurrency() : 0;
  // The clock is an optional callback; calling an empty std::function would throw, so 0 stands in
  // for it.
  const double sinceLaunch = output_.secondsSinceLaunch ? output_.secondsSinceLaunch() : 0.0;
  // "ccol" is the change since the starting currency: 120 now and 100 at the start gives 20, and
  // spending can make it negative. "song_buy" is sent as the stored count plus one, whereas the
  // other counters go out as stored.
  return {
      {"uid", output_.advertisingId},
      {"session", Count(CountType::session)},
      {"screen", controller ? controller->GetScreenName() : std::string{}},
      {"play_time", std::to_string(controller ? controller->GetPlayTime() : 0)},
      {"ab", "n/a"},
      {"bannerads_show", Count(CountType::pro_bad_imp)},
      {"bannerads_click", Count(CountType::pro_bad_click)},
      {"fullads_show", Count(CountType::pro_fad_imp)},
      {"fullads_click", Count(CountType::pro_fad_click)},
      {"fullads_finish", Count(CountType::pro_fad_finish)},
      {"videoads_show", Count(CountType::pro_rad_imp)},
      {"videoads_click", Count(CountType::pro_rad_click)},
      {"videoads_finish", Count(CountType::pro_rad_finish)},
      {"song_start", Count(CountType::pro_song_start)},
      {"song_end", Count(CountType::pro_song_end)},
      {"cown", std::to_string(currency)},
      {"ccol", std::to_string(currency - beginCurrency)},
      {"session_duration", fmt::format("{}", static_cast<float>(sinceLaunch))},
      {"song_buy", std::to_string(TrackCounter::GetCounter(CountType::song_buy) + 1)},
      {"lvl", Count(CountType::lvl)},
  };
}

// Both back ends have their own switch, so an event may go to both, one or neither. The settings
// are read on each call; without a Settings object the defaults of Tracker::Settings decide.
void Tracker::Events::Send(std::string_view name, const EventParameters& parameters) {
  const Tracker::Settings settings = vok::Settings::GetTrackerSettings();
  if (settings.remote) SendCloud(name, parameters);
  if (settings.builtin) SendBuiltin(name, parameters);
}

// The name doubles as the parameter's key: "tutorial" with value "1" is sent as event tutorial
// with tutorial=1.
void Tracker::Events::Send(std::string_view name, std::string_view value) {
  Send(name, EventParameters{{std::string(name), std::string(value)}});
}

void Tracker::Events::Send(FireEvent event, std::string_view value) {
  Send(Tracker::Name(event), value);
}

void Tracker::SendCloud(std::string_view name, const EventParameters& parameters) {
  // Done before the JSON is built: assigning a repeated key there would let the last value win,
  // and the file and the log line would disagree.
  const EventParameters list = WithoutRepeats(parameters);
  const EventParameters properties = UserProperties();
  // Until the remote fetch has loaded, or with no file configured, the event is not written and
  // not queued for later; only the log line at the end shows it.
  if (Remote::remoteLoaded() && !output_.analyticsFile.empty()) {
    // The ordered type keeps keys as inserted; plain nlohmann::json would sort them.
    nlohmann::ordered_json line;
    line["event"] = name;
    // Created up front so that an event without parameters still carries an empty object instead
    // of lacking the key.
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : list) line["parameters"][key] = value;
    line["properties"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) line["properties"][key] = value;
    // An indent of -1 keeps the record on one line, and line breaks inside values are escaped, so
    // one line is one event. The replace handler swaps invalid UTF-8 for a replacement character;
    // the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::FILE* file = std::fopen(output_.analyticsFile.c_str(), "ab");
    // A short write counts as a failure, since part of a line is no usable record.
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a failed write. The result matters because buffered bytes may
    // reach the disk only now, so a full disk can show up here after fwrite has reported success.
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed)
      spdlog::warn("Tracker: could not write event '{}' to {}; the event is lost", name,
                   output_.analyticsFile);
  }
  Debug::Log("Event:{} => {{{}}},UserProperty: => {{{}}}", name, Joined(list), Joined(properties));
}

// Unlike SendCloud, this neither waits for the remote fetch nor adds the user properties.
void Tracker::SendBuiltin(std::string_view name, const EventParameters& parameters) {
  const EventParameters list = WithoutRepeats(parameters);
  Debug::Log("Analytics custom event {} {{{}}}", name, Joined(list));
}

void Tracker::AdsEvents::Send(AdsEvent event, std::string_view reward) {
  EventParameters parameters;
  // An empty reward is left out altogether, so the event then carries only the progress.
  if (!reward.empty()) parameters.emplace_back("reward", std::string(reward));
  parameters.emplace_back("progress", std::to_string(Progress()));
  Events::Send(Name(event), parameters);
}

void Tracker::CurrencyIncome::Send(CurrencyIncomeType type, int value) {
  Events::Send("currency_income",
               {{"item_source", std::string(Name(type))}, {"item_value", std::to_string(value)}});
}

void Tracker::LevelEvents::Send(int level) {
  Events::Send("level_up", {{"value", std::to_string(level)}});
}

namespace {
// Changes ASCII letters only and ignores the locale. The bytes of multi-byte UTF-8 characters lie
// outside A to Z and pass through whole.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

// The song id travels under the key "level". Name and unlock type are lower-cased so that
// spellings differing only in case count as one, and the progress is read at the moment of the
// call.
void Tracker::SongEvents::SongResult(int songId, std::string_view songname, std::string_view unlockType,
                                     int playtime, int score, int currency) {
  Events::Send("song_result", {{"level", std::to_string(songId)},
                               {"name", Lower(songname)},
                               {"unlock", Lower(unlockType)},
                               {"playtime", std::to_string(playtime)},
                               {"score", std::to_string(score)},
                               {"progress", std::to_string(Progress())},
                               {"currency", std::to_string(currency)}});
}

// Shares its keys with SongResult where the meaning is the same, `time` going out as "playtime".
// `challenge` and `broken` keep their case, and no currency is sent.
void Tracker::SongEvents::SongFail(int songId, std::string_view songname, std::string_view unlockType,
                                   int time, std::string_view broken, std::string_view challenge, int score) {
  Events::Send("song_fail", {{"level", std::to_string(songId)},
                             {"name", Lower(songname)},
                             {"unlock", Lower(unlockType)},
                             {"playtime", std::to_string(time)},
                             {"challenge", std::string(challenge)},
                             {"broken", std::string(broken)},
                             {"score", std::to_string(score)},
                             {"progress", std::to_string(Progress())}});
}

void Tracker::ItemEvents::ItemBuy(ItemEvent itemEvent, std::string_view itemName, std::string_view itemType,
                                  int itemid, int price) {
  // An item without a name is reported by its number: id 12 gives item_name "12" next to item_id
  // "12".
  Events::Send("item_buy", {{"item_name", itemName.empty() ? std::to_string(itemid) : std::string(itemName)},
                            {"item_type", std::string(itemType)},
                            {"item_id", std::to_string(itemid)},
                            {"item_value", std::to_string(price)},
                            {"item_reason", std::string(Name(itemEvent))}});
}

void Tracker::ItemEvents::ItemUsage(std::string_view itemName, std::string_view itemType, int itemid) {
  // No separate id is sent here, so it appears only when it stands in for an empty name.
  Events::Send("item_usage", {{"name", itemName.empty() ? std::to_string(itemid) : std::string(itemName)},
                              {"type", std::string(itemType)}});
}

}  // namespace vok::platform
