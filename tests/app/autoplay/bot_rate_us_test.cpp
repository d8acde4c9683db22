// The bot past the rate-us popup: completing the third level offers it, the bot closes it
// without rating, as a player who does not want to rate would, and plays the next level.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "gameplay/counter.h"
#include "screens/rate_us.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

TEST(BotRateUs, ClosesThePopupAfterTheThirdLevelWithoutRatingAndPlaysOn) {
  testsupport::TempDir data("bot-rate-us");
  gametest::Game game(data.path(), 1, "good", 2);
  ASSERT_NE(game.engine, nullptr);
  const auto* controller = vok::application::Controller::Instance;
  ASSERT_NE(controller, nullptr);
  bool shown = false;
  for (int frame = 0; frame < 120 * 60 && game.report->FinishedRuns() < 2; ++frame) {
    game.engine->Frame();
    shown = shown || controller->popups.rateUs->states.create;
  }
  EXPECT_TRUE(shown);
  ASSERT_GE(game.report->FinishedRuns(), 2) << "stuck in " << vok::CurrentStateName();
  auto* prefs = game.engine->context().preferences;
  EXPECT_EQ(prefs->GetInt("lastRate"), 3);
  EXPECT_EQ(prefs->GetInt("rate"), 1) << "closed, not rated";
  EXPECT_GE(controller->counter->values.level, 4) << "the level after the popup was played";
}

}  // namespace
