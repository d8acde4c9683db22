// Services: the game's one door to the platform's game services: sign-in, the high-score board
// and the achievements. Static, as the game's other platform wrappers; it talks to whichever
// client the scene bound (the desktop's local stand-in), and answers false while none is bound.
#pragma once

#include <functional>
#include <memory>

#include "platform/game_services_client.h"

namespace vok::platform {

// Contract (every callback runs once, on the main thread):
// - Connect(automatic, action): a signed-in player answers true at once. Otherwise an automatic
//   connect after a sign-in was already tried this run answers false without asking again; any
//   other connect marks the attempt and passes the sign-in's answer on.
// - The Show* calls open their interface only when the connect succeeds; on failure nothing.
// - The Update* calls report only after an automatic connect succeeds, and pass on the report's
//   answer (false when the connect failed).
class Services {
 public:
  using Result = std::function<void(bool ok)>;

  // Owns `client` until Unbind; resets the sign-in attempt of the run.
  static void Bind(std::unique_ptr<GameServicesClient> client);
  static void Unbind();

  static void Connect(bool automatic, Result action);
  [[nodiscard]] static bool State();
  static void ShowLeaderboards(Result action);
  static void ShowLeaderboard(int index);
  // Reports `value` to the board at `index` of the build's leaderboard list; `level` (0-based) is
  // the level the run played.
  static void UpdateLeaderboard(int index, long long value, int level, Result action);
  static void ShowAchievements();
  static void UpdateAchievement(const std::string& id, double value, Result action);
  static void ClearLeaderboards();
  static void ClearAchievements();
  static void Disconnect() {}

  [[nodiscard]] static bool connections() { return connections_; }

 private:
  static inline std::unique_ptr<GameServicesClient> client_;
  static inline bool connections_ = false;  // a sign-in was attempted this run
};

}  // namespace vok::platform
