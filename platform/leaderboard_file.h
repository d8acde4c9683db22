// LeaderboardFile: the desktop game services' own SQLite file in the data folder: the best score
// of each level on each board with the day it was made, and the achievements' progress.
// Kept apart from the preferences, so that a damaged board never touches the player's save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace vok::platform {

// Contract:
// - Open() never waits for a lock and never throws: a file that is not a database, is damaged or
//   is held by another process leaves the board unavailable for this run (one log line), and the
//   file is left as it was.
// - Every call on an unavailable board answers false or empty. A write that fails (a lock taken
//   later, a full disk) logs and answers false; what was stored before stays.
class LeaderboardFile {
 public:
  struct Entry {
    int level = 0;
    long long score = 0;
    long long at = 0;  // the stamp of the run that made it (whole seconds)
  };
  struct Achievement {
    std::string id;
    double progress = 0;
    long long at = 0;
  };

  LeaderboardFile() = default;
  ~LeaderboardFile();
  LeaderboardFile(const LeaderboardFile&) = delete;
  LeaderboardFile& operator=(const LeaderboardFile&) = delete;

  bool Open(const std::string& path);
  [[nodiscard]] bool available() const { return db_ != nullptr; }

  // Keeps `score` as the level's best on `board` when it beats the stored one (a tie keeps the
  // earlier run). True when the file holds the report, whether or not it was a new best.
  bool Report(std::string_view board, int level, long long score, long long at);
  // The best `count` levels of `board`, highest score first; equal scores, the earlier first.
  [[nodiscard]] std::vector<Entry> Top(std::string_view board, int count) const;
  // The last score reported to `board`, best or not.
  [[nodiscard]] std::optional<Entry> Last(std::string_view board) const;
  // The 1-based place `score` would take among the board's level bests (ties share the place).
  [[nodiscard]] int PlaceOf(std::string_view board, long long score) const;

  bool SetAchievement(std::string_view id, double progress, long long at);
  [[nodiscard]] std::vector<Achievement> Achievements() const;

 private:
  bool Execute(const char* sql);
  void Close();

  sqlite3* db_ = nullptr;
  std::string path_;
};

}  // namespace vok::platform
