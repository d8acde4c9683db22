// When a track object leaves the scene: the rules every built object runs once per frame, kept
// apart from the objects so that the distances read in one place.
#pragma once

#include <cmath>

#include "engine/math.h"

namespace vok::application::entities {

// Behind the camera, fallen off the track, or far to the side of it.
[[nodiscard]] inline bool ElementHasLeft(const engine::Vec3& position, const engine::Vec3& camera) {
  constexpr float kBehind = 4, kFallen = -10, kAside = 10;
  return position.z < camera.z - kBehind || position.y < kFallen || std::abs(position.x - camera.x) > kAside;
}

// Floor tiles stay longer, so the ground never opens under what still rolls behind the camera.
[[nodiscard]] inline bool FloorHasLeft(float z, float cameraZ, float distance) {
  return z < cameraZ - (distance + 10);
}

// A moving decoration's patrol along one axis: `value` moved by one step, and whether it must
// turn back (past `halfWidth` from where it started, or past `limit` from the track's middle
// when a limit is given).
struct PatrolStep {
  float value = 0;
  bool turn = false;
};
[[nodiscard]] inline PatrolStep StepPatrol(float value, float origin, int direction, float speed,
                                           float halfWidth, float step, float limit = -1) {
  PatrolStep out;
  out.value = value + step * static_cast<float>(direction) * speed;
  out.turn = std::abs(out.value - origin) > halfWidth || (limit >= 0 && std::abs(out.value) > limit);
  return out;
}

}  // namespace vok::application::entities
