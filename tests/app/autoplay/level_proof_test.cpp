// The dynamic proof that levels 0 to 49 are passable: the good bot, through the real input,
// completes each level under at least three seeds. One test per level, so `ctest -j` spreads
// them. A level draws its parts and their physics anew with each seed; a few layouts shoved
// shut by their own pulsing blocks are lost, so five seeds are tried for three completions.
#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace {

constexpr int kSeedsTried = 5;
constexpr int kCompletionsNeeded = 3;

class LevelProof : public testing::TestWithParam<int> {};

TEST_P(LevelProof, GoodBotCompletesTheLevelUnderThreeSeeds) {
  const int level = GetParam();
  int completed = 0;
  std::string losses;
  for (int seed = 1; seed <= kSeedsTried && completed < kCompletionsNeeded; ++seed) {
    gametest::DataFolder data("proof-" + std::to_string(level) + "-" + std::to_string(seed));
    gametest::Game game(data.path, static_cast<std::uint32_t>(seed), "good", level);
    ASSERT_TRUE(game.engine);
    // Levels run well under four minutes of game time, menu included.
    ASSERT_TRUE(game.PlayRuns(1, 240))
        << "seed " << seed << ": no run finished; state " << game.session->StateName();
    const vok::app::RunRecord& run = *game.report->lastRun();
    EXPECT_EQ(run.level, level);
    if (run.complete)
      ++completed;
    else
      losses += "\n  seed " + std::to_string(seed) + ": " + game.lines.front();
  }
  EXPECT_GE(completed, kCompletionsNeeded) << losses;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, testing::Range(0, 50),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
