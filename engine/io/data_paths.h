// DataPaths: where the game keeps what it writes (preferences, analytics, log, download cache).
// `--data-dir D` puts everything under D; otherwise the XDG data and cache homes are used, so a
// player's save survives reinstalling and the cache can be cleared on its own.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The few environment values the folders depend on; tests fill it by hand.
struct DataPathsEnvironment {
  std::string xdgDataHome;   // $XDG_DATA_HOME; ignored when empty or relative
  std::string xdgCacheHome;  // $XDG_CACHE_HOME; ignored when empty or relative
  std::string home;          // $HOME
  [[nodiscard]] static DataPathsEnvironment FromProcess();
};

struct DataPaths {
  std::string dataDir;   // prefs.sqlite3, analytics.jsonl, quiffle.log
  std::string cacheDir;  // downloaded files; `dataDir/cache` with --data-dir

  [[nodiscard]] std::string PreferencesFile() const { return dataDir + "/prefs.sqlite3"; }
  [[nodiscard]] std::string AnalyticsFile() const { return dataDir + "/analytics.jsonl"; }
  [[nodiscard]] std::string LogFile() const { return dataDir + "/quiffle.log"; }

  // Works out the folders without touching the disk. `dataDirOption` is the --data-dir value
  // (empty when not given). Null with a reason when no folder can be named (no HOME and no XDG).
  [[nodiscard]] static std::optional<DataPaths> Locate(const std::string& dataDirOption,
                                                       const DataPathsEnvironment& environment,
                                                       std::string* error);

  // Creates both folders (with parents) and checks that files can be written in them. False with
  // a reason in `error` otherwise; the game then reports it and exits non-zero.
  [[nodiscard]] bool Create(std::string* error) const;

  // Locate with the process environment, then Create.
  [[nodiscard]] static std::optional<DataPaths> Prepare(const std::string& dataDirOption, std::string* error);
};

}  // namespace engine
