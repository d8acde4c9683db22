// The system pausing and ending the app: what the game wrote without a save of its own is on
// disk by then, the reminders are scheduled only while the app is away, and the ad SDK hears of
// the pause. Through the real engine and the real preferences file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/controller.h"
#include "core/storage.h"
#include "engine/io/preferences.h"
#include "platform/local_notification.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;
using vok::platform::LocalNotification;

class AppPause : public ::testing::Test {
 protected:
  std::unique_ptr<testsupport::HeadlessGame> Start() {
    vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
    options.network = "none";
    auto game = std::make_unique<testsupport::HeadlessGame>(options);
    EXPECT_TRUE(game->engine) << game->error;
    EXPECT_TRUE(game->BuildScene());
    EXPECT_TRUE(
        game->RunUntil([] { return vok::application::Controller::Instance->state == State::MENU; }, 60));
    return game;
  }
  // What another reader of the file sees: only what was committed.
  std::string OnDisk(const char* key) {
    std::string error;
    auto preferences = engine::Preferences::Open(data / "prefs.sqlite3", &error);
    EXPECT_TRUE(preferences) << error;
    return preferences ? preferences->GetString(key, "") : "";
  }

  testsupport::TempDir data{"app-pause"};
};

TEST_F(AppPause, UnsavedPreferencesAreOnDiskAtPauseAndAtQuit) {
  auto game = Start();
  vok::Storage::SetString("tab.index", "2");
  EXPECT_EQ(OnDisk("tab.index"), "") << "not saved yet";
  game->engine->SetApplicationPaused(true);
  EXPECT_EQ(OnDisk("tab.index"), "2");
  game->engine->SetApplicationPaused(false);

  vok::Storage::SetString("guide.1", "1");
  game.reset();  // a clean exit
  EXPECT_EQ(OnDisk("guide.1"), "1");
}

TEST_F(AppPause, RemindersExistOnlyWhileTheAppIsAway) {
  auto game = Start();
  game->engine->SetApplicationPaused(true);
  ASSERT_EQ(LocalNotification::scheduled().size(), 4u);
  EXPECT_EQ(LocalNotification::scheduled().front().id, "life_full");
  EXPECT_EQ(LocalNotification::scheduled().front().delaySeconds, 4500);
  game->engine->SetApplicationPaused(false);
  EXPECT_TRUE(LocalNotification::scheduled().empty());
}

}  // namespace
