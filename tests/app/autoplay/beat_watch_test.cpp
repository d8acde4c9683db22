// The beat on the track: through the real game, most blocks on screen visibly react to each
// beat of a run and of the track shown behind the menu, and a run line reports the share.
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
    EXPECT_GE(run.plainBeats, 0.9) << "level " << level << ": nearly every beat plain to see";
  }
}

TEST(BeatWatch, MostBlocksOfTheMenuTrackReactToEachBeat) {
  testsupport::TempDir data("beat-watch-menu");
  gametest::Game game(data.path(), 1, "");  // no bot: nobody touches, the game stays in the menu
  ASSERT_TRUE(game.engine);
  vok::app::BeatWatch& watch = vok::app::AttachBeatWatch(game.engine->scene());
  watch.watched = vok::application::Controller::State::MENU;
  for (int frame = 0; frame < 20 * 60; ++frame) game.engine->Frame();
  ASSERT_EQ(vok::application::Controller::Instance->state, vok::application::Controller::State::MENU);
  const auto& totals = watch.totals();
  ASSERT_GT(totals.beats, 10) << "beats with blocks on screen in the menu";
  EXPECT_GE(totals.shareSum / totals.beats, 0.6);
  EXPECT_GE(totals.plainBeats, totals.beats * 9 / 10) << "nearly every beat plain to see";
}

}  // namespace
