// BuildSettings: overlaying a settings file and checking its enumeration texts. The file is
// the build's own, but a hand-edited or broken one must still start the game.
#include "platform/build_settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <initializer_list>

namespace vok {

// Parsing comes before any field is touched, so text that is broken, or that holds an array or a
// number, returns false with every value as it was. A true result means only that an object was
// read: single keys may still have been refused, each with its own log line.
bool BuildSettings::Overlay(std::string_view text, std::string_view source) {
  std::string error;
  const std::optional<engine::Json> parsed = engine::ParseJson(text, &error);
  // The order of the test matters: is_object() may be asked only once parsing gave a value. The
  // log line below tells the two cases apart the same way, and only the first has a parser error
  // to quote.
  if (!parsed || !parsed->is_object()) {
    spdlog::warn("Settings: {} is {}; keeping the values it would have set", source,
                 parsed ? std::string("not a JSON object") : "not JSON (" + error + ")");
    return false;
  }
  engine::JsonReader reader{std::string(source)};
  reader.Read(*parsed, *this);
  for (const std::string& issue : reader.issues())
    spdlog::warn("Settings: {}: {}; keeping the previous value", source, issue);
  return true;
}

namespace {
// Compares the whole text with regard to case and rewrites the caller's string in place when
// nothing matches: "static" for a display becomes "NONE", since only "STATIC" is listed. The
// fallback itself is not checked, so it has to be one of the members.
void CheckOne(std::string& value, std::string_view key, std::initializer_list<std::string_view> members,
              std::string_view fallback = "NONE") {
  if (std::find(members.begin(), members.end(), value) != members.end()) return;
  spdlog::warn("Settings: '{}' = '{}' names no member; using {}", key, value, fallback);
  value = std::string(fallback);
}
}  // namespace

// Overlay() does not call this, so it has to run after the last overlay for that overlay's texts
// to be checked.
void BuildSettings::CheckEnumerations() {
  CheckOne(publisher, "publisher", {"NONE", "VOK", "BRISKEL", "HALVERN"});
  CheckOne(vendor, "vendor", {"NONE", "NETWORK", "MEDIATION"});
  CheckOne(ad.interstitial.display, "ad.interstitial.display", {"NONE", "STATIC", "DYNAMIC"});
  CheckOne(ad.interstitial.fetch, "ad.interstitial.fetch", {"NONE", "FETCH_STATIC", "FETCH_DYNAMIC"});
  CheckOne(ad.incentivized.display, "ad.incentivized.display", {"NONE", "DISPLAY"});
  CheckOne(ad.incentivized.fetch, "ad.incentivized.fetch", {"NONE", "FETCH_STATIC", "FETCH_DYNAMIC"});
  CheckOne(ad.video.display, "ad.video.display", {"NONE", "DISPLAY"});
  CheckOne(ad.video.fetch, "ad.video.fetch", {"NONE", "FETCH_STATIC", "FETCH_DYNAMIC"});
  CheckOne(ad.banner.display, "ad.banner.display",
           {"NONE", "STATIC", "STATIC_GAME", "STATIC_FINISH", "STATIC_TUTORIAL", "DYNAMIC"});
  CheckOne(ad.promotion.display, "ad.promotion.display", {"NONE", "DISPLAY", "CUSTOM"});
  CheckOne(ad.square.display, "ad.square.display", {"NONE", "DISPLAY"});
  // The four texts Internet::SetOverride() accepts, in lower case. "NONE" is not among them, hence
  // the fallback of its own.
  CheckOne(network, "network", {"auto", "none", "wifi", "carrier"}, "auto");
}

}  // namespace vok
