// The bot on the revive screen: it takes the first offer of a run and declines the next, through
// the screen's real buttons, so a scripted online run goes down both paths.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "screens/screen_revive.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

TEST(BotRevive, TakesTheFirstOfferOfARunAndDeclinesTheSecond) {
  testsupport::TempDir data("bot-revive");
  // The idle bot never steers; from level 8 on the middle lane is blocked, so it loses twice.
  gametest::Game game(data.path(), 1, "idle", 8, "fill", "wifi");
  ASSERT_NE(game.engine, nullptr);
  ASSERT_TRUE(game.PlayRuns(1, 240));
  const auto* revive = vok::application::Controller::Instance->screens.revive;
  ASSERT_NE(revive, nullptr);
  EXPECT_GE(revive->tally().offers, 1);
  EXPECT_EQ(revive->tally().revives, 1);
  ASSERT_FALSE(game.lines.empty());
  const std::string& line = game.lines.front();
  EXPECT_NE(line.find("\"revives\":1"), std::string::npos) << line;
  if (line.find("\"result\":\"lose\"") != std::string::npos) {
    EXPECT_EQ(revive->tally().declines, 1) << line;
  }
}

}  // namespace
