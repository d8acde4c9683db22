// The bot past the daily promotion: an offline loss a day after the last offer shows the screen,
// the bot waits for its close button and the gem reward popup, closes it and plays on.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/times.h"
#include "gameplay/counter.h"
#include "screens/promotion.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

TEST(BotPromotion, ClosesTheDailyRewardAfterItPaysAndPlaysTheNextRun) {
  testsupport::TempDir data("bot-promotion");
  // The idle bot never steers; from level 8 on the middle lane is blocked, so every run is lost.
  gametest::Game game(data.path(), 1, "idle", 8, "", "none");
  ASSERT_NE(game.engine, nullptr);
  auto* prefs = game.engine->context().preferences;
  prefs->SetInt("promotion.time", vok::Times::Now() - vok::Times::Hours(25));
  prefs->SetInt("promotion.index", 2);
  prefs->Save();
  const auto* controller = vok::application::Controller::Instance;
  ASSERT_NE(controller, nullptr);
  const int gems = controller->counter->values.currency;
  bool shown = false;
  for (int frame = 0; frame < 240 * 60 && game.report->FinishedRuns() < 2; ++frame) {
    game.engine->Frame();
    shown = shown || controller->state == vok::application::Controller::State::PROMOTION;
  }
  EXPECT_TRUE(shown);
  ASSERT_GE(game.report->FinishedRuns(), 2) << "stuck in " << vok::CurrentStateName();
  EXPECT_EQ(prefs->GetInt("promotion.index"), 3);
  EXPECT_EQ(controller->counter->values.currency - gems, 60) << "day 3 pays 60 gems";
}

}  // namespace
