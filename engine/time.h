// Time: the clock values of the current frame, advanced by the main loop.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  float deltaTime = 0;          // scaled by timeScale
  float unscaledDeltaTime = 0;  // wall or fixed frame time
  float timeScale = 1;          // 0 while an ad is open
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3;  // physics catch-up cap after a stall
  double time = 0;                    // scaled game time since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;  // wall clock
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  // Frames stepped as fast as the machine goes (headless without realtime): background work is
  // awaited, never raced, so that a run under one seed plays out the same on any machine.
  bool unpaced = false;
};

}  // namespace engine
