// What a kill at any moment would leave: every commit the game makes while it plays is read back
// from a second connection, and each must hold 10 gems for every level completed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/app/autoplay/game_harness.h"

namespace {

// The stored integer of `key` as another process would read it; -1 when missing.
int ReadSaved(const std::string& file, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

TEST(SavedProgress, EveryCommitHoldsTenGemsPerCompletedLevel) {
  testsupport::TempDir data("saved-progress");
  const std::string file = data / "prefs.sqlite3";
  gametest::Game game(data.path(), 3, "good", 0);
  ASSERT_TRUE(game.engine);
  struct Saved {
    int level;
    int gems;
  };
  std::vector<Saved> commits;
  game.engine->context().preferences->SetCommitObserver([&] {
    commits.push_back(
        {std::max(ReadSaved(file, "values.level"), 0), std::max(ReadSaved(file, "values.currency"), 0)});
  });
  ASSERT_TRUE(game.PlayRuns(2, 300)) << "state " << game.session->StateName();
  game.engine->context().preferences->SetCommitObserver(nullptr);

  int completed = 0;
  for (const Saved& saved : commits) {
    EXPECT_EQ(saved.gems, 10 * saved.level)
        << "a commit saved level " << saved.level << " with " << saved.gems << " gems";
    completed = std::max(completed, saved.level);
  }
  EXPECT_GE(completed, 1) << "no completed level was saved";
}

}  // namespace
