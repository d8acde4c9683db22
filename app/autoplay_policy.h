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

// Whether a crossing to lane `x` has brought the ball into it: on the lane, or near it with the
// lane clear for `lookahead` from where the ball is. A lane just beside a wall reads as blocked
// from a few hundredths short of it, and a crossing ended there turns back the way it came.
[[nodiscard]] bool ReachedLane(float ballX, float ballZ, float forwardSpeed, float x, float lookahead,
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

// A way to a lane that keeps the ball rolling: straight on to `startZ`, then across towards `x`
// at `lateralSpeed` while rolling on at `forwardSpeed` (0: it stops on the row at startZ and
// crosses it), then down the lane. Stopping costs the ball its lead over the camera, so the
// search prefers the fastest crossing that fits between the blocks.
struct Crossing {
  bool found = false;
  float startZ = 0;        // absolute
  float x = 0;             // the lane
  float forwardSpeed = 0;  // along the track while crossing
  float endZ = 0;          // where the ball reaches the lane
  float clear = 0;         // the lane stays clear this much further than endZ
  float gapAfter = 0;      // the ball's lead over the camera (z) at endZ
};

struct CrossingOptions {
  float lateralSpeed = 8;  // across, while crossing
  float forwardSpeed = 4;  // the ball's speed along the track now
  float cameraSpeed = 4;
  float gap = 5;            // the ball's lead over the camera now
  float lowestGap = 0;      // a crossing that would end with less lead than this...
  float behindCost = 5;     // ...counts as this much shorter: the camera would leave the ball behind
  float shortLead = 3;      // with less lead than this and no way on, the ball is falling behind
  float leadWeight = 0.3f;  // distance the search gives up for a unit of lead kept
  float zStep = 0.1f;
};

// Looks for a crossing that starts within `within` units ahead. Each is scored by how far it
// gets (to endZ plus the lane's clear distance after it) less the lead it loses to the camera;
// one the camera would leave behind wins only where the others get nowhere.
[[nodiscard]] Crossing FindCrossing(float ballX, float ballZ, float within,
                                    std::span<const Footprint> enemies, const LaneOptions& lanes,
                                    const CrossingOptions& options);

// What the good bot does next while it runs down a lane: keep to `lane`, or start `crossing`
// where one is found.
struct WayPlan {
  LanePlan lane;
  Crossing crossing;
};

// What stands in the ball's way: the enemies, and with them the friends it must not shove.
struct Blockers {
  std::span<const Footprint> all;
  std::span<const Footprint> enemies;
};

// The lane that stays clear furthest; where it is blocked within `lookahead`, a crossing that
// gets further. Where friends wall every way that keeps up with the camera (or every way, and
// the lead is short), a lane that the enemies alone leave clear is taken instead: shoving a
// friend along it beats being left behind.
[[nodiscard]] WayPlan PlanWay(float ballX, float ballZ, float forwardSpeed, float currentTarget,
                              const Blockers& blockers, const LaneOptions& lanes,
                              const CrossingOptions& options, float lookahead);

// The forward distance the ball can roll along `way` (from its startZ and forwardSpeed) before it
// meets a footprint; `horizon` when nothing is met.
[[nodiscard]] float ClearAlong(float ballX, float ballZ, const Crossing& way, float lateralSpeed,
                               std::span<const Footprint> enemies, float horizon);

// Whether what is left of `way`, from the ball as it is now, still meets no footprint. One the
// ball already grazes in its row is one the crossing is leaving: only what lies ahead counts. A
// ball knocked off its line has further to cross than planned, and ends further along.
[[nodiscard]] bool RestOfCrossingIsFree(float ballX, float ballZ, const Crossing& way, float lateralSpeed,
                                        std::span<const Footprint> blockers);

// Whether the strip across at `z` from `fromX` to `toX` touches no footprint.
[[nodiscard]] bool StripIsFree(float z, float fromX, float toX, std::span<const Footprint> enemies);

// Whether to lift the finger and set it down again where presses land before a crossing starts.
// A finger that has strayed far from there (`offset`, in design units) may be run out at the
// screen's edge halfway across, and the two frames it is lifted then let the ball drift into the
// row. Setting it down costs the same two frames, so only while the start is still far enough
// ahead (`toStart`, at `forwardSpeed`) that they fall on the straight roll to it.
[[nodiscard]] bool SetFingerDownBeforeCrossing(engine::Vec2 offset, float toStart, float forwardSpeed);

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
