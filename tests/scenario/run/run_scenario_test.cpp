// A player's first minutes, through the input queue only: the menu, a touch that starts the run,
// a finger that never steers and so loses on an enemy, the way back to prepare, a touch and a
// steered run to the finish; then the gems and level are read back from the saved file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/controller.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

using State = vok::application::Controller::State;

TEST(RunScenario, LoseThenFinishPaysTenGemsAndSavesTheNextLevel) {
  testsupport::TempDir data("scenario");
  {
    // Level 4 is the first whose middle lane meets an enemy.
    gametest::Game game(data.path(), 1, "idle", 4);
    ASSERT_TRUE(game.engine);
    // The idle finger: a touch in the menu, no steering, a loss with a cause.
    ASSERT_TRUE(game.PlayRuns(1, 120)) << "state " << game.session->StateName();
    const auto lose = nlohmann::json::parse(game.lines.at(0));
    EXPECT_EQ(lose["result"], "lose");
    EXPECT_FALSE(lose["cause"].get<std::string>().empty());
    EXPECT_EQ(lose["gems"], 0);
    EXPECT_EQ(lose["level"], 4);

    // Back through the white flash to PREPARE, then the good finger to the finish.
    auto* controller = vok::application::Controller::Instance;
    for (int i = 0; i < 600 && controller->state != State::PREPARE; ++i) game.engine->Frame();
    ASSERT_EQ(controller->state, State::PREPARE);
    game.bot->policy = vok::app::Autoplay::Policy::GOOD;
    ASSERT_TRUE(game.PlayRuns(2, 240)) << "state " << game.session->StateName();
    const auto complete = nlohmann::json::parse(game.lines.at(1));
    EXPECT_EQ(complete["result"], "complete");
    EXPECT_EQ(complete["level"], 4);
    EXPECT_EQ(complete["progress"], 100);
    EXPECT_EQ(complete["gems"], 10);
  }
  // A second start reads what the first saved.
  auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", nullptr);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetInt("values.currency"), 10);
  EXPECT_EQ(prefs->GetInt("values.level"), 5);
}

}  // namespace
