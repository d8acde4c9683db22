// GameServicesClient: what the game services wrapper asks of the platform's client: the local
// player's sign-in, the leaderboard and achievements interfaces and the score and progress reports.
// On the desktop the local stand-in serves it; a phone build puts its platform's client behind it.
#pragma once

#include <functional>
#include <string>

namespace vok::platform {

class GameServicesClient {
 public:
  using Result = std::function<void(bool ok)>;

  virtual ~GameServicesClient() = default;
  [[nodiscard]] virtual bool SignedIn() const = 0;
  // Runs `done` once with the sign-in's answer, on the main thread.
  virtual void SignIn(Result done) = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;
  // `level` is the level the run played (0-based), for the board's best per level.
  virtual void ReportScore(const std::string& board, long long value, int level, Result done) = 0;
  virtual void ReportAchievement(const std::string& id, double progress, Result done) = 0;
};

}  // namespace vok::platform
