// WallClockPace: how far game time has run ahead of the wall clock since some start. Fixed-step
// headless runs step frames as fast as the machine goes, so background work (a download, the
// song analysis) would be outrun; work that must keep its device pace asks this how far ahead
// the game is and waits that long. Paced frames (a window, --realtime) never run ahead.
#pragma once

#include <chrono>

namespace vok::songs {

class WallClockPace {
 public:
  // A lead below this is frame jitter, not an unpaced run.
  static constexpr double kUnpacedLead = 0.1;

  void Start(double gameTime) {
    gameStart_ = gameTime;
    wallStart_ = std::chrono::steady_clock::now();
  }
  // Seconds the game clock is ahead of the wall clock since Start; negative when behind.
  [[nodiscard]] double Lead(double gameTime) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    return (gameTime - gameStart_) - wall;
  }
  [[nodiscard]] bool Unpaced(double gameTime) const { return Lead(gameTime) > kUnpacedLead; }

 private:
  double gameStart_ = 0;
  std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

}  // namespace vok::songs
