// A player who switched the music off still plays the same game: the song runs silently and
// its beats reach the track. Through the real engine, the real song and the stored switch.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "engine/io/preferences.h"
#include "engine/scene.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;

TEST(MusicOff, TheSongsBeatsStillReachTheGame) {
  testsupport::TempDir data{"music-off"};
  vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
  options.network = "none";
  testsupport::HeadlessGame game(options);
  ASSERT_TRUE(game.engine) << game.error;
  auto* preferences = game.engine->scene().context().preferences;
  ASSERT_NE(preferences, nullptr);
  preferences->SetInt("states.music", 1);  // switched off in an earlier session
  preferences->Save();
  ASSERT_TRUE(game.BuildScene());
  ASSERT_TRUE(game.RunUntil([] { return vok::application::Controller::Instance->state == State::MENU; }, 60));
  const long long before = game.session->DeliveredBeats();
  game.RunUntil([] { return false; }, 5);
  EXPECT_GE(game.session->DeliveredBeats() - before, 5) << "a 96-128 BPM song beats 8 or more times in 5 s";
}

}  // namespace
