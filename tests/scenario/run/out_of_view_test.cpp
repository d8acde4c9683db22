// A finger that keeps dragging down holds the ball back until the camera leaves it out of sight:
// the run is lost with the cause "out_of_view", and the loss counts as an enemy's does, through
// the revive offer, the progress held at the moment of the loss, the run line and the analytics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/controller.h"
#include "engine/input.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

using State = vok::application::Controller::State;

std::vector<nlohmann::json> SongFails(const std::filesystem::path& data) {
  std::vector<nlohmann::json> fails;
  std::ifstream file(data / "analytics.jsonl");
  for (std::string line; std::getline(file, line);) {
    if (line.empty()) continue;
    auto event = nlohmann::json::parse(line);
    if (event["event"] == "song_fail") fails.push_back(std::move(event));
  }
  return fails;
}

TEST(RunScenario, AFingerHoldingTheBallBackOutOfViewLosesTheRunAsAnEnemyWould) {
  testsupport::TempDir data("out-of-view");
  {
    // The idle bot only starts the run and answers the revive offer; the test's finger steers.
    gametest::Game game(data.path(), 1, "idle", 0, "nofill", "wifi");
    ASSERT_TRUE(game.engine);
    auto& c = *vok::application::Controller::Instance;
    ASSERT_TRUE(game.RunUntil([&] { return c.state == State::GAME; }, 60));
    game.RunUntil([] { return false; }, 0.2);  // the bot lifts its starting press

    engine::Input& input = game.engine->input();
    engine::Vec2 finger{540, 1500};  // design units, y up
    const auto pixels = [&] { return game.engine->letterbox().ToPixels(finger); };
    input.PushPointer(engine::PointerEvent::Type::DOWN, pixels());
    game.engine->Frame();
    for (int i = 0; i < 6 * 60 && c.state == State::GAME; ++i) {
      finger.y -= 8;  // a steady drag towards the player holds the ball back
      input.PushPointer(engine::PointerEvent::Type::MOVE, pixels());
      game.engine->Frame();
    }
    ASSERT_EQ(c.state, State::LOSE) << "the camera left the ball behind for six seconds";
    const float atLoss = c.GetLevelProgress();
    EXPECT_GT(atLoss, 0);
    input.PushPointer(engine::PointerEvent::Type::UP, pixels());

    ASSERT_TRUE(game.RunUntil([&] { return c.state == State::REVIVE; }, 10)) << game.session->StateName();
    EXPECT_FLOAT_EQ(c.GetLevelProgress(), atLoss) << "the progress stays where the ball was lost";
    ASSERT_TRUE(game.PlayRuns(1, 60)) << game.session->StateName();
    const auto line = nlohmann::json::parse(game.lines.front());
    EXPECT_EQ(line["result"], "lose") << line;
    EXPECT_EQ(line["cause"], "out_of_view") << line;
    EXPECT_GE(line["offers"].get<int>(), 1) << line;
    EXPECT_NEAR(line["progress"].get<int>(), atLoss * 100, 1) << line;
  }
  const auto fails = SongFails(data.path());
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0]["parameters"].value("broken", ""), "out_of_view");
}

}  // namespace
