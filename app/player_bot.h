// PlayerBot: the player-like bot's eyes, judgement and thumb, on plain numbers. It sees only
// what the screen shows, acts on what it saw a reaction time ago, and moves its finger no
// faster than a thumb and a little off its aim; seeded, so a run replays.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "app/autoplay_policy.h"
#include "engine/math.h"

namespace vok::app {

// A block on screen as a player sees it: its floor box, and whether it is striped (an enemy).
// `id` tells the same block apart from one view to the next, so its movement shows.
struct SeenBlock {
  Footprint box;
  bool enemy = false;
  const void* id = nullptr;
};

// One look at the screen.
struct View {
  double time = 0;                  // game seconds
  engine::Vec2 ball{0, 0};          // x and z on the floor
  engine::Vec2 ballVelocity{0, 0};  // across and along, as it is seen to move
  float holdZ = 0;                  // where the ball sits still on the screen
  float cameraSpeed = 0;            // how fast the view scrolls
  float minX = -3.5f, maxX = 3.5f;  // where the ball's centre may go, from the floor's edges
  std::vector<SeenBlock> blocks;
};

struct PlayerOptions {
  float minReaction = 0.18f;  // seconds from seeing to acting
  float maxReaction = 0.25f;
  float fingerSpeed = 1800;     // design units per second: a thumb's quick but controlled drag
  float aimError = 0.12f;       // world units: spread of where the player means the ball to go
  float tremor = 1.5f;          // design units: the finger's jitter in a frame
  float redrawEvery = 0.5f;     // seconds a reaction time and an aim error hold
  float margin = 0.3f;          // kept across between the ball and an enemy
  float rowMargin = 0.06f;      // the same along the track
  float sweepTime = 0.6f;       // a block seen moving covers where it will be this much later
  float slideLookahead = 3.0f;  // a lane blocked closer than this makes the player brake and slide
  float stopMargin = 0.25f;     // kept short of the row it brakes for, against its own lateness
  LaneOptions lanes;
};

// Contract:
// - See() is fed a view every frame; views older than a second are forgotten.
// - Every `redrawEvery` seconds the bot draws a reaction time from minReaction to maxReaction and
//   an aim error. Every frame it judges from the latest view at least that old (the lane it
//   heads for, where it aims), once per view: it never acts on a view younger than minReaction,
//   and never goes back to an older view than the last it acted on.
// - The player steers by where the ball should go, as a thumb does: a judgement sets the finger's
//   travel still to make, the way from where the ball will be (as seen, carried on by its seen
//   drift and by the finger's own travel since) to the aim, across and along (the ball kept
//   where it sits on the screen).
// - When every lane closes close ahead it brakes (drags back) on a free row short of the wall,
//   then slides across to the opening, as a person does at a zig-zag.
// - FingerMove() is the finger's travel over the next `dt` seconds (design units, y up: +y drags
//   forward), never longer than fingerSpeed * dt; `unitsPerDrag` is how far the ball goes for
//   one design unit of drag, the feel a player learns in the first seconds.
class PlayerBot {
 public:
  PlayerBot(PlayerOptions options, std::uint32_t seed);

  void See(View view);
  [[nodiscard]] engine::Vec2 FingerMove(double now, float dt, float unitsPerDrag);
  // A new run: nothing seen yet.
  void Forget();

  [[nodiscard]] const PlayerOptions& options() const { return options_; }
  // The time of the view the current judgement came from; < 0 before the first.
  [[nodiscard]] double actingOn() const { return actingOn_; }
  [[nodiscard]] float aimX() const { return aimX_; }
  [[nodiscard]] bool sliding() const { return sliding_; }

 private:
  void Judge(double now, const View& view, float unitsPerDrag);
  [[nodiscard]] const View* LatestAtMost(double time) const;
  [[nodiscard]] engine::Vec2 TravelSince(double time) const;

  PlayerOptions options_;
  std::mt19937 random_;
  std::deque<View> views_;
  double actingOn_ = -1;
  double nextDraw_ = -1e9;
  float reaction_ = 0.2f;
  float aimOffset_ = 0;
  float targetX_ = 0;
  float aimX_ = 0;
  bool sliding_ = false;
  SlidePlan slide_;
  engine::Vec2 pending_{0, 0};  // finger travel still to make, design units
  struct Stroke {
    double time;
    engine::Vec2 travel;
  };
  std::deque<Stroke> strokes_;  // the finger's own recent travel, as a player feels it
  std::vector<Footprint> enemies_;
};

}  // namespace vok::app
