// The good bot's judgement, on plain numbers: which lane of the track to steer for, given the
// enemy blocks ahead (and the friends it must not push into them), and how far to drag the
// finger to get the ball moving that way.
#pragma once

#include <span>

#include "engine/math.h"

namespace vok::app {

// The floor area an enemy may cover, already widened by the ball's radius and a safety margin:
// the ball's centre must stay outside it.
struct Footprint {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// A friend the ball drives straight on travels ahead of it until it meets an enemy in its way,
// and stops there; where it sticks out past the enemy's side it narrows or closes the gap beside
// it (a two-cell block shoved into a two-cell gap walls it). True when `friendBlock` overlaps,
// across the track, an enemy that lies further along than the friend. Boxes are the blocks' own,
// not widened.
[[nodiscard]] bool WouldJam(const Footprint& friendBlock, std::span<const Footprint> enemyBlocks);

struct LaneOptions {
  float minX = -3.5f, maxX = 3.5f;  // where the ball's centre may go
  float laneStep = 0.25f;
  float horizon = 14;         // how far ahead (units of z) a lane must be clear
  float lateralSpeed = 3.5f;  // how fast the bot moves the ball across
  float sideCost = 0.15f;     // clear distance given up per unit of sideways travel
};

struct LanePlan {
  float x = 0;
  float clear = 0;  // forward distance the lane stays clear, up to the horizon
};

// The forward distance the ball can roll towards lane `x` before it meets a footprint: the
// path slides across at `lateralSpeed` while rolling forward at `forwardSpeed`, then runs
// straight down the lane. `horizon` when nothing is met.
[[nodiscard]] float ClearDistance(float ballX, float ballZ, float forwardSpeed, float x,
                                  std::span<const Footprint> enemies, const LaneOptions& options);

// The lane to steer for: the one that stays clear furthest (less a small cost for sideways
// travel); the current target is kept while it is as good, so the ball does not dither.
[[nodiscard]] LanePlan ChooseLane(float ballX, float ballZ, float forwardSpeed, float currentTarget,
                                  std::span<const Footprint> enemies, const LaneOptions& options);

// Where to stop short of a wall and slide across: at `z` (absolute) the strip from the ball's x
// to lane `x` is free, the ball can roll straight there, and the lane then stays clear `clear`
// further. `found` false when no such place lies within reach.
struct SlidePlan {
  bool found = false;
  float z = 0;
  float x = 0;
  float clear = 0;
};

// Looks for a slide within `within` units ahead (in steps of `zStep`), preferring the one that
// gets furthest in all (the roll to the stop, plus the lane's clear distance after it).
[[nodiscard]] SlidePlan FindSlide(float ballX, float ballZ, float within, std::span<const Footprint> enemies,
                                  const LaneOptions& options, float zStep = 0.05f);

// Whether the strip across at `z` from `fromX` to `toX` touches no footprint.
[[nodiscard]] bool StripIsFree(float z, float fromX, float toX, std::span<const Footprint> enemies);

struct DragInput {
  engine::Vec3 ballVelocity{0, 0, 0};
  engine::Vec3 cameraVelocity{0, 0, 0};
  engine::Vec2 wantedVelocity{0, 0};  // x and z the bot wants the ball to have
  float sensitivity = 0.16f;
  float clampDelta = 42;
};

// The finger's movement over one physics step, in design units with y up (+y drags forward),
// that brings the ball to the wanted velocity under the steering's rule; never longer than the
// steering takes.
[[nodiscard]] engine::Vec2 DragForStep(const DragInput& in);

}  // namespace vok::app
