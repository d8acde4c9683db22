// The beat on the track: through the real game, most blocks on screen visibly react to each
// beat of a run, and a run line reports the share.
#include "app/beat_watch.h"

#include <gtest/gtest.h>

#include "tests/app/autoplay/game_harness.h"

namespace {

TEST(BeatWatch, MostBlocksOnScreenReactToEachBeatOfARun) {
  for (const int level : {3, 30}) {
    testsupport::TempDir data("beat-watch-" + std::to_string(level));
    gametest::Game game(data.path(), 1, "good", level);
    ASSERT_TRUE(game.engine);
    game.bot->slipEvery = 0;
    const vok::app::BeatWatch& watch = vok::app::AttachBeatWatch(game.engine->scene());
    game.report->beats = &watch;
    ASSERT_TRUE(game.PlayRuns(1, 180)) << "level " << level;
    const vok::app::RunRecord& run = *game.report->lastRun();
    EXPECT_GT(watch.totals().beats, 5) << "level " << level << ": beats with blocks on screen";
    EXPECT_GE(run.beatShare, 0.6) << "level " << level << ": " << game.lines.front();
    EXPECT_LE(run.beatShare, 1.0);
  }
}

}  // namespace
