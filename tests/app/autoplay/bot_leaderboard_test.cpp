// Completed runs on the board: the bot completes two levels and the board file in the data folder
// holds each level with the score its run line printed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/leaderboard_file.h"
#include "platform/settings.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

TEST(BotLeaderboard, EachCompletedLevelIsOnTheBoardWithItsRunsScore) {
  testsupport::TempDir data("bot-board");
  {
    gametest::Game game(data.path(), 2, "good");
    ASSERT_NE(game.engine, nullptr);
    ASSERT_TRUE(game.PlayRuns(2, 120));
    const std::string board = vok::Settings::GetServicesLeaderboardID(0);
    std::vector<long long> completed;
    for (const std::string& text : game.lines) {
      const auto line = nlohmann::json::parse(text, nullptr, false);
      if (line.value("event", "") == "run" && line.value("result", "") == "complete")
        completed.push_back(line.value("score", 0LL));
    }
    ASSERT_EQ(completed.size(), 2u) << "the good bot completes levels 1 and 2";
    vok::platform::LeaderboardFile file;
    ASSERT_TRUE(file.Open(data / "services.sqlite3"));
    const auto top = file.Top(board, 10);
    ASSERT_EQ(top.size(), 2u);
    for (const auto& entry : top) EXPECT_EQ(entry.score, completed[static_cast<std::size_t>(entry.level)]);
    ASSERT_TRUE(file.Last(board).has_value());
    EXPECT_EQ(file.Last(board)->score, completed[1]);
  }
}

}  // namespace
