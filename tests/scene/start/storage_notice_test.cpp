// A full disk while the game runs, as the player meets it: the save another process holds the
// lock of fails, a notice says so once and goes after a few seconds, and the play goes on.
#include "screens/storage_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/storage.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::application::screens::StorageNotice;

TEST(StorageNoticeInGame, AFailedSaveShowsTheNoticeOnceForAFewSeconds) {
  testsupport::TempDir data("storage-notice");
  vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
  options.network = "none";
  testsupport::HeadlessGame game(options);
  ASSERT_TRUE(game.BuildScene()) << game.error;
  engine::GameObject* holder = game.engine->scene().Find("StorageNotice");
  ASSERT_NE(holder, nullptr);
  auto* notice = holder->GetComponent<StorageNotice>();
  ASSERT_NE(notice, nullptr);
  game.RunUntil([] { return false; }, 1);
  EXPECT_FALSE(notice->panel->activeSelf());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  vok::Storage::SetInt("values.currency", 30);
  vok::Storage::Save();
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  game.engine->Frame();
  EXPECT_TRUE(notice->panel->activeSelf());

  game.RunUntil([&] { return !notice->panel->activeSelf(); }, notice->seconds + 1);
  EXPECT_FALSE(notice->panel->activeSelf());
  vok::Storage::Save();  // the file takes writes again
  EXPECT_FALSE(vok::Storage::saveFailing());
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), 30);
}

}  // namespace
