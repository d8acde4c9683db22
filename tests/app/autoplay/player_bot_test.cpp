// The player-like bot: it acts on what it saw a reaction time ago, never sooner; its finger is
// never faster than a thumb; and, through the real game, it passes the first level.
#include "app/player_bot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/autoplay/game_harness.h"

namespace vok::app {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kUnitsPerDrag = 0.016f;

// The ball rolling down the middle; from `wallAt` on, an enemy stands right ahead of it.
View Screen(double time, double wallAt) {
  View view;
  view.time = time;
  view.ball = {0, static_cast<float>(time) * 2};
  view.ballVelocity = {0, 2};
  view.holdZ = view.ball.y;
  view.cameraSpeed = 2;
  if (time >= wallAt) {
    // The enemy is placed relative to the ball, so it stays 3 ahead in every later view and is
    // never reached. At time 1.0 its box spans 4.5 to 5.5.
    const float z = view.ball.y + 3;
    view.blocks.push_back({{-0.5f, 0.5f, z - 0.5f, z + 0.5f}, true, &view});
  }
  return view;
}

TEST(PlayerBot, TurnsFromAnEnemyOnlyAReactionTimeAfterItAppears) {
  PlayerOptions options;
  // With tremor and aim error at zero, a sideways move above 1 can be taken as the turn itself.
  options.tremor = 0;
  options.aimError = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    PlayerBot bot(options, seed);
    const double wallAt = 1.0;
    double reactedAt = -1;
    for (int frame = 0; frame < 120 && reactedAt < 0; ++frame) {
      const double now = frame * kFrame;
      bot.See(Screen(now, wallAt));
      if (std::abs(bot.FingerMove(now, kFrame, kUnitsPerDrag).x) > 1) reactedAt = now;
    }
    ASSERT_GT(reactedAt, 0) << "seed " << seed << ": never turned";
    EXPECT_GE(reactedAt - wallAt, options.minReaction - 1e-6) << "seed " << seed;
    // Moves are sampled once per frame, so a turn may show up to one frame after the longest
    // reaction has passed.
    EXPECT_LE(reactedAt - wallAt, options.maxReaction + kFrame) << "seed " << seed;
    EXPECT_GE(bot.actingOn(), wallAt) << "seed " << seed << ": acts on the view that showed the wall";
  }
}

TEST(PlayerBot, NeverActsOnAViewYoungerThanItsShortestReaction) {
  PlayerBot bot({}, 7);
  for (int frame = 0; frame < 600; ++frame) {
    const double now = frame * kFrame;
    // The enemy appears at 2 of the 10 seconds, so the bound is checked on both clear and blocked
    // views.
    bot.See(Screen(now, 2.0));
    (void)bot.FingerMove(now, kFrame, kUnitsPerDrag);
    if (bot.actingOn() >= 0) {
      EXPECT_GE(now - bot.actingOn(), bot.options().minReaction - 1e-6) << now;
    }
  }
}

TEST(PlayerBot, TheFingerNeverOutrunsAThumb) {
  struct Case {
    float dt;
    float fingerSpeed;
    float tremor;
  };
  // The first and last cases both allow 30 units per frame (1800 / 60 and 900 / 30), so a limit
  // that ignored dt would fail one of them.
  for (const Case c : {Case{kFrame, 1800, 0}, Case{kFrame, 1800, 40}, Case{1.0f / 30, 900, 5}}) {
    PlayerOptions options;
    options.fingerSpeed = c.fingerSpeed;
    options.tremor = c.tremor;
    PlayerBot bot(options, 3);
    float fastest = 0;
    for (int frame = 0; frame < 90; ++frame) {
      const double now = frame * c.dt;
      // A wall time of 1e9 keeps enemies out for all 90 frames.
      View view = Screen(now, 1e9);
      view.ball.x = -3;  // far from the middle lane it heads back to
      view.holdZ = view.ball.y + 2;
      bot.See(view);
      const engine::Vec2 move = bot.FingerMove(now, c.dt, kUnitsPerDrag);
      // Speed is the length of the whole drag, both axes together, over the frame time.
      fastest = std::max(fastest, std::sqrt(move.x * move.x + move.y * move.y) / c.dt);
    }
    EXPECT_LE(fastest, c.fingerSpeed * 1.0001f) << "dt " << c.dt;
    EXPECT_GT(fastest, c.fingerSpeed * 0.99f)
        << "dt " << c.dt << ": a long way to go is dragged at full speed";
  }
}

TEST(PlayerBot, CompletesTheFirstLevelThroughTheRealGame) {
  testsupport::TempDir data("player-bot-level-0");
  gametest::Game game(data.path(), 1, "player", 0);
  ASSERT_TRUE(game.engine);
  game.bot->slipEvery = 0;
  ASSERT_TRUE(game.PlayRuns(1, 120)) << "state " << game.session->StateName();
  // PlayRuns counts lost runs as finished too, so completion needs its own check.
  EXPECT_TRUE(game.report->lastRun()->complete) << game.lines.front();
  ASSERT_NE(game.bot->player(), nullptr);
  EXPECT_GE(game.bot->player()->actingOn(), 0) << "it looked at the screen";
}

}  // namespace
}  // namespace vok::app
