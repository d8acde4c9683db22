// The beat pulse's arithmetic: how far a block grows on a beat and how long it takes to settle
// back, capped so that a block hit by beats in quick succession never passes 1.5 times its size.
#pragma once

#include <cmath>

namespace vok::application::entities {

struct BeatPulse {
  float grow = 0;  // added to the current scale on the pulse axis, over the rise
  float back = 0;  // seconds to return to the original scale
};

// o: the original scale on the axis, s: the current one, r: the drawn pulse (o * 0.5 .. o).
[[nodiscard]] inline BeatPulse PlanBeatPulse(float o, float s, float r) {
  float t = r + s - o;
  if (r + s > o * 1.5f) {
    t *= 0.5f;
    r = o * 1.5f - s;
  }
  return {r, std::fabs(t)};
}

inline constexpr float kBeatPulseRise = 0.15f;

}  // namespace vok::application::entities
