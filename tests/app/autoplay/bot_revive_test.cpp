// The bot on the revive screen: it takes the first offer of a run and declines the next, through
// the screen's real buttons, so a scripted online run goes down both paths. The good bot's slip
// is what brings it there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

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

struct SlipCase {
  const char* ads;
  int revives;
  const char* landsIn;  // the state the run's ending reaches
};

class GoodBotSlip : public testing::TestWithParam<SlipCase> {};

TEST_P(GoodBotSlip, LosesOnItsSlipRunAndTheOfferEndsAsTheAdsAllow) {
  const SlipCase& c = GetParam();
  testsupport::TempDir data(std::string("bot-slip-") + c.ads);
  gametest::Game game(data.path(), 2, "good", 40, c.ads, "wifi");  // a level with enemies to slip into
  ASSERT_NE(game.engine, nullptr);
  game.bot->slipEvery = 1;  // this very run
  ASSERT_TRUE(game.PlayRuns(1, 240));
  const auto line = nlohmann::json::parse(game.lines.front());
  EXPECT_EQ(line["revives"], c.revives) << line;
  EXPECT_GE(line["offers"].get<int>(), 1) << line;
  if (c.revives == 0) {
    EXPECT_EQ(line["result"], "lose") << line;
  }
  EXPECT_TRUE(game.RunUntil([&] { return game.session->StateName() == c.landsIn; }, 30))
      << "stuck in " << game.session->StateName();
}

INSTANTIATE_TEST_SUITE_P(Ads, GoodBotSlip,
                         testing::Values(SlipCase{"fill", 1, "PREPARE"}, SlipCase{"nofill", 0, "PREPARE"}),
                         [](const auto& info) { return std::string(info.param.ads); });

TEST(GoodBotSlip, NeverSlipsWhenTurnedOff) {
  testsupport::TempDir data("bot-no-slip");
  gametest::Game game(data.path(), 2, "good", 8, "fill", "wifi");
  ASSERT_NE(game.engine, nullptr);
  game.bot->slipEvery = 0;
  ASSERT_TRUE(game.PlayRuns(1, 240));
  const auto line = nlohmann::json::parse(game.lines.front());
  EXPECT_EQ(line["result"], "complete") << line;
  EXPECT_EQ(line["offers"], 0) << line;
}

}  // namespace
