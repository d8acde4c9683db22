// The good bot's lane choice and drag. A receding-horizon search over a few dozen lanes is
// enough for tracks built one row at a time, and costs microseconds a frame.
#include "app/autoplay_policy.h"

#include <algorithm>
#include <cmath>

namespace vok::app {

namespace {

// The ball's x after rolling `s` forward on its way to lane `x`, going across from `start` on.
float PathX(float ballX, float x, float slope, float s, float start = 0) {
  const float dx = x - ballX;
  if (s <= start) return ballX;
  const float reach = (s - start) * slope;
  return std::abs(dx) <= reach ? x : ballX + std::copysign(reach, dx);
}

// The forward distance along a path to lane `x` that goes across from `start` on, clear of
// every footprint; at most `horizon`.
float ClearPath(float ballX, float ballZ, float x, float slope, float start,
                std::span<const Footprint> enemies, float horizon) {
  float clear = horizon;
  for (const Footprint& e : enemies) {
    const float s0 = e.minZ - ballZ, s1 = e.maxZ - ballZ;
    if (s1 < 0 || s0 >= clear) continue;
    // The path's x only ever moves towards the lane, so its ends bound it over the box's rows.
    const float xa = PathX(ballX, x, slope, s0, start), xb = PathX(ballX, x, slope, s1, start);
    const float lo = std::min(xa, xb), hi = std::max(xa, xb);
    if (hi >= e.minX && lo <= e.maxX) clear = std::max(s0, 0.0f);
  }
  return clear;
}

// Across per unit along at `forwardSpeed`; a stopped ball crosses its row at once.
float Slope(float lateralSpeed, float forwardSpeed) {
  return forwardSpeed > 1e-3f ? lateralSpeed / forwardSpeed : 1e6f;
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
  return ClearPath(ballX, ballZ, x, slope, 0, enemies, options.horizon);
}

float ClearAlong(float ballX, float ballZ, const Crossing& way, float lateralSpeed,
                 std::span<const Footprint> enemies, float horizon) {
  return ClearPath(ballX, ballZ, way.x, Slope(lateralSpeed, way.forwardSpeed), way.startZ - ballZ, enemies,
                   horizon);
}

bool RestOfCrossingIsFree(float ballX, float ballZ, const Crossing& way, float lateralSpeed,
                          std::span<const Footprint> blockers) {
  const float startZ = std::max(way.startZ, ballZ);
  const float endZ = startZ + way.forwardSpeed * std::abs(way.x - ballX) / lateralSpeed;
  const float ahead = std::max(endZ - ballZ, 0.0f);
  const float slope = Slope(lateralSpeed, way.forwardSpeed);
  for (const Footprint& b : blockers) {
    if (b.minZ <= ballZ) continue;
    if (ClearPath(ballX, ballZ, way.x, slope, startZ - ballZ, {&b, 1}, ahead + 1) < ahead) return false;
  }
  return true;
}

namespace {

// The fastest crossing that starts `s` ahead and reaches lane `x` without meeting a footprint;
// `found` false when not even a stop fits.
Crossing FastestCrossing(float ballX, float ballZ, float s, float x, std::span<const Footprint> enemies,
                         const LaneOptions& lanes, const CrossingOptions& options) {
  // Shares of the camera's speed to cross at, fastest first; 0 stops on the row.
  constexpr float kPaces[] = {1.6f, 1.3f, 1, 0.75f, 0.5f, 0.35f, 0.2f, 0.1f, 0};
  const float fastest = std::max(options.forwardSpeed, options.cameraSpeed);
  const float crossTime = std::abs(x - ballX) / options.lateralSpeed;
  for (const float pace : kPaces) {
    Crossing way{true, ballZ + s, x, std::min(pace * options.cameraSpeed, fastest)};
    way.endZ = way.startZ + way.forwardSpeed * crossTime;
    const float clear = ClearAlong(ballX, ballZ, way, options.lateralSpeed, enemies, lanes.horizon + s);
    if (clear < way.endZ - ballZ + 0.05f) continue;  // met on the way across
    way.clear = clear - (way.endZ - ballZ);
    const float approach = std::max(options.forwardSpeed, 0.5f);
    way.gapAfter = options.gap + (way.endZ - ballZ) - options.cameraSpeed * (s / approach + crossTime);
    return way;
  }
  return {};
}

}  // namespace

Crossing FindCrossing(float ballX, float ballZ, float within, std::span<const Footprint> enemies,
                      const LaneOptions& lanes, const CrossingOptions& options) {
  Crossing best;
  float bestScore = -1e9f;
  const auto tryStart = [&](float s) {
    const int laneCount = static_cast<int>(std::floor((lanes.maxX - lanes.minX) / lanes.laneStep)) + 1;
    for (int i = 0; i < laneCount; ++i) {
      const float x = lanes.minX + static_cast<float>(i) * lanes.laneStep;
      const float across = std::abs(x - ballX);
      if (across < lanes.laneStep * 0.5f) continue;
      const Crossing way = FastestCrossing(ballX, ballZ, s, x, enemies, lanes, options);
      if (!way.found) continue;
      const float behind = way.gapAfter < options.lowestGap ? options.behindCost : 0;
      const float score = (way.endZ - ballZ) + way.clear + options.leadWeight * (way.gapAfter - options.gap) -
                          lanes.sideCost * across - behind;
      if (score > bestScore) {
        best = way;
        bestScore = score;
      }
    }
  };
  // Rolling straight on, the crossing can start anywhere short of what is in the ball's own lane.
  const float reach = std::min(within, ClearPath(ballX, ballZ, ballX, 1, 0, enemies, lanes.horizon));
  for (float s = 0; s <= reach; s += options.zStep) tryStart(s);
  // A free row between two walls may be narrower than the step: its edges are tried too.
  for (const Footprint& e : enemies)
    for (const float z : {e.maxZ + 0.01f, e.minZ - 0.01f})
      if (z >= ballZ && z <= ballZ + reach) tryStart(z - ballZ);
  return best;
}

WayPlan PlanWay(float ballX, float ballZ, float forwardSpeed, float currentTarget, const Blockers& blockers,
                const LaneOptions& lanes, const CrossingOptions& options, float lookahead) {
  WayPlan plan{ChooseLane(ballX, ballZ, forwardSpeed, currentTarget, blockers.all, lanes), {}};
  if (plan.lane.clear >= lookahead) return plan;
  const Crossing way = FindCrossing(ballX, ballZ, plan.lane.clear, blockers.all, lanes, options);
  const bool getsOn = way.found && (way.endZ - ballZ) + way.clear > plan.lane.clear + 1;
  const bool friendsInTheWay = blockers.all.size() > blockers.enemies.size();
  // With lead to spare and no way on, the rows ahead may still open as the ball rolls.
  const bool fallsBehind = getsOn ? way.gapAfter < options.lowestGap : options.gap < options.shortLead;
  if (friendsInTheWay && fallsBehind) {
    const LanePlan shove = ChooseLane(ballX, ballZ, forwardSpeed, plan.lane.x, blockers.enemies, lanes);
    if (shove.clear >= lookahead) return {shove, {}};
  }
  if (getsOn) plan.crossing = way;
  return plan;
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

bool ReachedLane(float ballX, float ballZ, float forwardSpeed, float x, float lookahead,
                 std::span<const Footprint> enemies, const LaneOptions& options) {
  constexpr float kOnLane = 0.02f, kNearLane = 0.12f;
  const float off = std::abs(ballX - x);
  if (off < kOnLane) return true;
  return off < kNearLane && ClearDistance(ballX, ballZ, forwardSpeed, x, enemies, options) >= lookahead;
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

bool SetFingerDownBeforeCrossing(engine::Vec2 offset, float toStart, float forwardSpeed) {
  // A crossing drags the finger up to a couple of hundred units across, more along the track
  // where it brakes.
  constexpr float kReachAcross = 200, kReachAlong = 300;
  constexpr float kRollTime = 0.1f;  // seconds: six frames, room for the two it costs
  const bool strayed = std::abs(offset.x) > kReachAcross || std::abs(offset.y) > kReachAlong;
  return strayed && toStart > kRollTime * forwardSpeed;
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
