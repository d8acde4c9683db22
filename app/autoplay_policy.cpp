// The good bot's lane choice and drag. A receding-horizon search over a few dozen lanes is
// enough for tracks built one row at a time, and costs microseconds a frame.
#include "app/autoplay_policy.h"

#include <algorithm>
#include <cmath>

namespace vok::app {

namespace {

// The ball's x after rolling `s` forward on its way to lane `x`.
float PathX(float ballX, float x, float slope, float s) {
  const float dx = x - ballX;
  const float reach = std::max(s, 0.0f) * slope;
  return std::abs(dx) <= reach ? x : ballX + std::copysign(reach, dx);
}

}  // namespace

bool WouldJam(const Footprint& friendBlock, std::span<const Footprint> enemyBlocks) {
  // Blocks that only touch, a unit block beside its neighbour's cell, slide past each other.
  constexpr float kTouch = 0.02f;
  const float friendZ = friendBlock.minZ + friendBlock.maxZ;
  for (const Footprint& e : enemyBlocks) {
    const float overlap = std::min(friendBlock.maxX, e.maxX) - std::max(friendBlock.minX, e.minX);
    if (overlap > kTouch && e.minZ + e.maxZ > friendZ) return true;
  }
  return false;
}

float ClearDistance(float ballX, float ballZ, float forwardSpeed, float x, std::span<const Footprint> enemies,
                    const LaneOptions& options) {
  const float slope = options.lateralSpeed / std::max(forwardSpeed, 0.5f);
  float clear = options.horizon;
  for (const Footprint& e : enemies) {
    const float s0 = e.minZ - ballZ, s1 = e.maxZ - ballZ;
    if (s1 < 0 || s0 >= clear) continue;
    const float xa = PathX(ballX, x, slope, s0), xb = PathX(ballX, x, slope, s1);
    const float lo = std::min(xa, xb), hi = std::max(xa, xb);
    if (hi >= e.minX && lo <= e.maxX) clear = std::max(s0, 0.0f);
  }
  return clear;
}

LanePlan ChooseLane(float ballX, float ballZ, float forwardSpeed, float currentTarget,
                    std::span<const Footprint> enemies, const LaneOptions& options) {
  auto score = [&](float x, float clear) { return clear - options.sideCost * std::abs(x - ballX); };
  LanePlan best{std::clamp(currentTarget, options.minX, options.maxX), 0};
  best.clear = ClearDistance(ballX, ballZ, forwardSpeed, best.x, enemies, options);
  float bestScore = score(best.x, best.clear) + options.sideCost;  // the current target's head start
  const int lanes = static_cast<int>(std::floor((options.maxX - options.minX) / options.laneStep)) + 1;
  for (int i = 0; i < lanes; ++i) {
    const float x = options.minX + static_cast<float>(i) * options.laneStep;
    const float clear = ClearDistance(ballX, ballZ, forwardSpeed, x, enemies, options);
    const float s = score(x, clear);
    if (s > bestScore) {
      best = {x, clear};
      bestScore = s;
    }
  }
  return best;
}

bool StripIsFree(float z, float fromX, float toX, std::span<const Footprint> enemies) {
  const float lo = std::min(fromX, toX), hi = std::max(fromX, toX);
  for (const Footprint& e : enemies)
    if (z >= e.minZ && z <= e.maxZ && hi >= e.minX && lo <= e.maxX) return false;
  return true;
}

SlidePlan FindSlide(float ballX, float ballZ, float within, std::span<const Footprint> enemies,
                    const LaneOptions& options, float zStep) {
  SlidePlan best;
  float bestScore = -1e9f;
  // Rolling straight on, the ball can stop anywhere short of what is in its own lane.
  const float reach = std::min(within, ClearDistance(ballX, ballZ, 1, ballX, enemies, options));
  const int lanes = static_cast<int>(std::floor((options.maxX - options.minX) / options.laneStep)) + 1;
  for (float s = 0; s <= reach; s += zStep) {
    const float z = ballZ + s;
    for (int i = 0; i < lanes; ++i) {
      const float x = options.minX + static_cast<float>(i) * options.laneStep;
      if (!StripIsFree(z, ballX, x, enemies)) continue;
      const float clear = ClearDistance(x, z, 1, x, enemies, options);
      const float score = s + clear - options.sideCost * std::abs(x - ballX);
      if (score > bestScore) {
        bestScore = score;
        best = {true, z, x, clear};
      }
    }
  }
  return best;
}

engine::Vec2 DragForStep(const DragInput& in) {
  // One held step changes the ball's velocity by w - v/5 + vCam/4.2, w being the drag times the
  // sensitivity; solve for the w that lands on the wanted velocity.
  const engine::Vec3 v = in.ballVelocity, c = in.cameraVelocity;
  const float wx = (in.wantedVelocity.x - v.x) + v.x / 5.0f - c.x / 4.2f;
  const float wz = (in.wantedVelocity.y - v.z) + v.z / 5.0f - c.z / 4.2f;
  engine::Vec2 drag{wx / in.sensitivity, wz / in.sensitivity};
  const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
  if (length > in.clampDelta) drag *= in.clampDelta / length;
  return drag;
}

}  // namespace vok::app
