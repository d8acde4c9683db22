// The loading screen from the first frame to the menu: the title and the song's name at once,
// a bar that moves while the song loads, and nothing of it left once the menu is up.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "engine/game_object.h"
#include "engine/ui_query.h"
#include "screens/loading_screen.h"
#include "songs/controller_songs.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::application::screens::LoadingProgress;

// Steps the progress value by hand in the first two tests, with no engine behind it, then runs the
// whole headless game from its first frame to the menu. The bar has two phases: while the song
// loads it creeps towards kSongShare without reaching it, and once the song is ready it fills to 1
// within kMenuSeconds. The last test finds objects by name and reads their text, so names such as
// loading.title must match the scene.
TEST(LoadingProgress, MovesEveryFrameWhileTheSongLoadsButNeverClaimsItsEnd) {
  LoadingProgress progress;
  float last = progress.value();
  for (int frame = 0; frame < 60 * 20; ++frame) {  // a song that takes 20 s
    progress.Advance(1.0 / 60, false);
    // Growth is asked of the first 180 frames only. A value closing in on a limit gains less each
    // frame, until a float may not tell two frames apart.
    if (frame < 60 * 3) {
      EXPECT_GT(progress.value(), last) << "frame " << frame;
    }
    EXPECT_LT(progress.value(), LoadingProgress::kSongShare);
    last = progress.value();
  }
  EXPECT_GT(last, LoadingProgress::kSongShare - 0.01f);
}

TEST(LoadingProgress, FillsOverTheMenusWaitOnceTheSongIsReady) {
  struct Case {
    const char* name;
    double loadSeconds;  // before the song is ready
  };
  for (const Case& c : {Case{"a quick song", 0.1}, Case{"a slow song", 10}, Case{"ready at once", 0}}) {
    LoadingProgress progress;
    // With loadSeconds 0 this loop never runs, so atReady is the starting value and the menu's
    // wait has to fill the whole bar.
    for (double t = 0; t < c.loadSeconds; t += 1.0 / 60) progress.Advance(1.0 / 60, false);
    const float atReady = progress.value();
    // Half the wait must already move the bar and the second half must land on 1, however far the
    // song's phase got.
    progress.Advance(LoadingProgress::kMenuSeconds / 2, true);
    EXPECT_GT(progress.value(), atReady) << c.name;
    progress.Advance(LoadingProgress::kMenuSeconds / 2, true);
    EXPECT_FLOAT_EQ(progress.value(), 1) << c.name;
    progress.Advance(1, true);
    EXPECT_FLOAT_EQ(progress.value(), 1) << c.name << ": never past the end";
  }
}

TEST(LoadingScreen, ShowsTheTitleAndTheSongFromTheFirstFrameUntilTheMenu) {
  testsupport::TempDir dir("loading");
  testsupport::HeadlessGame game(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(game.BuildScene()) << game.error;
  engine::Scene& scene = game.engine->scene();
  ASSERT_TRUE(game.engine->Frame());

  // A missing object counts as not shown, so the check also holds once the screen has been
  // removed.
  const auto shown = [&scene](const char* name) {
    const engine::GameObject* object = engine::FindNamed(scene, name);
    return object && engine::IsShown(*object);
  };
  EXPECT_TRUE(shown("loading.title"));
  const vok::application::entities::ControllerSongs* songs =
      vok::application::Controller::Instance->controllers.songs;
  ASSERT_NE(songs, nullptr);
  const std::string title = songs->GetCurrentLevel().title;
  // An empty title would be found in any text, and the check below would then prove nothing.
  ASSERT_FALSE(title.empty());
  EXPECT_NE(engine::TextOf(*engine::FindNamed(scene, "loading.song")).find(title), std::string::npos);

  const std::string first = engine::TextOf(*engine::FindNamed(scene, "loading.progress"));
  for (int i = 0; i < 20; ++i) game.engine->Frame();
  EXPECT_NE(engine::TextOf(*engine::FindNamed(scene, "loading.progress")), first) << "the bar stood still";

  ASSERT_TRUE(game.RunUntil([&] { return game.session->StateName() == "MENU"; }, 20));
  // The state turns to MENU before the screen has faded, so the title gets the fade's length and
  // 0.2 more to go.
  EXPECT_TRUE(game.RunUntil([&] { return !shown("loading.title"); },
                            vok::application::screens::LoadingScreen::kFadeOut + 0.2));
  EXPECT_TRUE(shown("menu.play"));
}

}  // namespace
