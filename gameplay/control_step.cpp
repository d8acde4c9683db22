// Steering step. Written on plain vectors so that it allocates nothing at the physics rate.
#include "gameplay/control_step.h"

#include <algorithm>
#include <cmath>

namespace vok::application::entities {

namespace {

engine::Vec2 ClampLength(engine::Vec2 v, float maxLength) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // A drag of (30, 40) is 50 long and is scaled by 42 / 50 to (25.2, 33.6). The negated test also
  // lets a NaN length through unchanged, for FiniteOrZero() to catch later.
  if (!(length > maxLength) || length <= 0) return v;
  return v * (maxLength / length);
}

float FiniteOrZero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

SteeringOutput SteeringStep(const SteeringInput& in) {
  SteeringOutput out;
  out.lastMousePos = in.lastMousePos;
  if (in.wentDown) {
    out.lastMousePos = in.pointer;
    return out;
  }
  const engine::Vec3 vBall = in.ballVelocity;
  const engine::Vec3 vCam = in.cameraVelocity;
  engine::Vec3 f{0, 0, 0};
  if (in.held) {
    const engine::Vec2 d = ClampLength(in.lastMousePos - in.pointer, in.clampDelta);
    out.lastMousePos = in.pointer;
    const engine::Vec3 w = engine::Vec3(-d.x, 0, -d.y) * in.sensitivity;
    // `d` runs from the pointer back to its last position, so `w` negates it. Without drag or
    // other forces, a camera at 4.2 holds the ball at 5, where the pull of 1 equals the damping.
    f = w - vBall / 5.0f + vCam / 4.2f;
  } else {
    if (vCam.z < vBall.z) return out;
    const engine::Vec3 toward = vBall + 0.2f * (vCam - vBall);
    // At equal speeds of 4.2 this adds 1 - 0.84 = 0.16, and the test above then skips the next
    // step if the ball is still faster.
    f = toward / 4.2f - vBall / 5.0f;
  }
  out.apply = true;
  out.change = {FiniteOrZero(f.x), 0, FiniteOrZero(f.z)};
  return out;
}

float RunSpeed(float speed, int level) {
  // Level 3 gives 9, so a speed of 1.5 becomes 1.75; level 4 gives 16 and 2.0.
  const float offset = level * level < 10 ? 0.25f : 0.5f;
  const float ceiling = level > 10 ? 1.75f : 1.0f;
  return speed + std::min(std::max(offset, 0.0f), ceiling);
}

}  // namespace vok::application::entities
