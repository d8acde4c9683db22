// LocalGameServices: the desktop's game services: one local player, signed in unless the build
// refuses sign-in (`--services none`), and a board and achievements kept in the data folder.
// The leaderboard interface is the game's own screen, reached through `showLeaderboards`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/game_services_client.h"
#include "platform/leaderboard_file.h"

namespace vok::platform {

// What the leaderboard screen shows of one board.
struct LeaderboardView {
  static constexpr int kTopCount = 10;
  bool available = false;                   // false: the file could not be used this run
  std::vector<LeaderboardFile::Entry> top;  // at most kTopCount, best first
  int place = 0;  // the place of the last reported score among the levels' bests; 0 before any
  long long lastScore = 0;
};

class LocalGameServices final : public GameServicesClient {
 public:
  struct Options {
    std::string file;           // the SQLite file; empty keeps nothing
    bool refuseSignIn = false;  // `--services none`
    std::string board;          // the board the screen shows (the build's first leaderboard id)
    std::function<void(const LeaderboardView&)> showLeaderboards;  // the game's screen
  };

  explicit LocalGameServices(Options options);

  [[nodiscard]] bool SignedIn() const override { return signedIn_; }
  void SignIn(Result done) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;
  void ReportScore(const std::string& board, long long value, int level, Result done) override;
  void ReportAchievement(const std::string& id, double progress, Result done) override;

  [[nodiscard]] LeaderboardView View() const;
  [[nodiscard]] const LeaderboardFile& file() const { return file_; }

 private:
  Options options_;
  LeaderboardFile file_;
  bool signedIn_ = false;
};

}  // namespace vok::platform
