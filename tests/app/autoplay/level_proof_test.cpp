// The dynamic proof that levels 0 to 99, every level the map describes, are passable: the good
// bot, through the real input, completes each level under every one of seeds 1, 2 and 3. One
// test per level, so `ctest -j` spreads them; a level draws its parts and their physics anew
// with each seed.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/autoplay/game_harness.h"

namespace {

constexpr int kSeeds[] = {1, 2, 3};

class LevelProof : public testing::TestWithParam<int> {};

TEST_P(LevelProof, GoodBotCompletesTheLevelUnderEachOfThreeSeeds) {
  const int level = GetParam();
  for (const int seed : kSeeds) {
    testsupport::TempDir data("proof-" + std::to_string(level) + "-" + std::to_string(seed));
    gametest::Game game(data.path(), static_cast<std::uint32_t>(seed), "good", level);
    ASSERT_TRUE(game.engine);
    game.bot->slipEvery = 0;  // the proof is of the levels, not of a player's slips
    // Levels run well under four minutes of game time, menu included.
    ASSERT_TRUE(game.PlayRuns(1, 240))
        << "seed " << seed << ": no run finished; state " << game.session->StateName();
    const vok::app::RunRecord& run = *game.report->lastRun();
    EXPECT_EQ(run.level, level) << "seed " << seed;
    EXPECT_TRUE(run.complete) << "seed " << seed << ": " << game.lines.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, testing::Range(0, 100),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
