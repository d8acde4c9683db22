// The bot past the lucky wheel: sent to it mid-spin, it waits for the prize, closes what shows
// it and the wheel, and goes on playing.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "rewards/wheel.h"
#include "screens/menu.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

TEST(BotWheel, ClosesTheWheelAfterItsPrizeAndPlaysARun) {
  testsupport::TempDir data("bot-wheel");
  gametest::Game game(data.path(), 4, "good");
  ASSERT_NE(game.engine, nullptr);
  auto* controller = vok::application::Controller::Instance;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(
      game.RunUntil([&] { return controller->state == vok::application::Controller::State::MENU; }, 30));
  controller->screens.menu->OnWheel();
  ASSERT_TRUE(
      game.RunUntil([&] { return controller->state == vok::application::Controller::State::WHEEL; }, 5));
  // Before the close button has come in, so the bot meets a turning disc.
  controller->screens.wheel->OnAction1();
  ASSERT_TRUE(controller->screens.wheel->Busy());
  for (int frame = 0; frame < 120 * 60 && game.report->FinishedRuns() < 1; ++frame) game.engine->Frame();
  ASSERT_GE(game.report->FinishedRuns(), 1) << "stuck in " << vok::CurrentStateName();
  EXPECT_FALSE(controller->screens.wheel->states.create);
}

}  // namespace
