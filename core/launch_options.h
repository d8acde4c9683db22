// LaunchOptions: what the `quiffle` command line hands to the game scene. Empty texts and
// unset optionals mean "use the build settings or the default".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vok {

struct LaunchOptions {
  std::string contentRoot;   // folder holding Json/, Levels/, Parts/, Audio/, Textures/, Fonts/
  std::string dataDir;       // prefs.sqlite3, analytics.jsonl, quiffle.log
  std::string cacheDir;      // the download cache
  std::string settingsFile;  // overrides content/Json/settings.json when set
  std::string remote;        // file:// or http(s):// address, or a plain file path
  std::optional<std::uint32_t> seed;
  std::string network = "auto";    // auto | none | wifi | carrier
  std::string ads = "";            // "" (settings) | fill | nofill | fail
  std::string services = "local";  // local | none (the game-services stand-in refuses sign-in)
  bool headless = false;
  bool autoplay = false;
  std::string bot = "good";  // good | idle
  int runs = 0;              // with autoplay: stop after this many finished runs (0: never)
};

}  // namespace vok
