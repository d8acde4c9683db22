// Storage on a real preferences file: missing keys, booleans, the rate keys and what a Save()
// makes durable.
#include "core/storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/bound_preferences.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the storage calls against a SQLite file in a temporary directory and checks what can be
// read back. Setting a value changes what later reads see, Save makes it durable, and Reopen shows
// the difference by dropping whatever was not saved. A Transaction holds back the saves made
// inside it until the outermost one ends. Storage is shared by the whole program, so the last test
// unbinds it explicitly to see how it behaves with no preferences at all.
class StorageFile : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override { prefs_.Close(); }
  void Reopen() { prefs_.Reopen(); }

  // Declared before prefs_, which takes its path from it. Members are destroyed in reverse order,
  // so the preferences go before their directory does.
  testsupport::TempDir dir_{"storage"};
  testsupport::BoundPreferences prefs_{dir_ / "prefs.sqlite3"};
};

TEST_F(StorageFile, MissingKeysReadZeroFalseAndEmpty) {
  EXPECT_EQ(vok::Storage::GetInt("never.written"), 0);
  EXPECT_FALSE(vok::Storage::GetBool("never.written"));
  EXPECT_EQ(vok::Storage::GetString("never.written"), "");
  EXPECT_FALSE(vok::Storage::HasKey("never.written"));
}

// Not the usual C rule: 2 and -1 are nonzero and still read as false.
TEST_F(StorageFile, GetBoolIsTrueOnlyForExactlyOne) {
  const struct {
    int stored;
    bool expected;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    vok::Storage::SetInt("flag", c.stored);
    EXPECT_EQ(vok::Storage::GetBool("flag"), c.expected) << "stored " << c.stored;
  }
}

TEST_F(StorageFile, IncreaseAndDecreaseWorkOnMissingKeys) {
  vok::Storage::IncreaseInt("values.currency", 10);
  vok::Storage::DecreaseInt("values.currency", 3);
  // A missing key counts as 0, so this stores -4; there is no floor at zero.
  vok::Storage::DecreaseInt("values.other", 4);
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), 7);
  EXPECT_EQ(vok::Storage::GetInt("values.other"), -4);
}

TEST_F(StorageFile, RateStatusReadsOneAndLastRateZeroWhenMissing) {
  EXPECT_EQ(vok::Storage::getRateStatus(), 1);
  EXPECT_EQ(vok::Storage::getLastRate(), 0);
  // A stored 0 must come back as 0 and not as the fallback of 1, so the getter has to tell a
  // missing key from a zero.
  vok::Storage::setRateStatus(0);
  vok::Storage::setLastRate(5);
  EXPECT_EQ(vok::Storage::getRateStatus(), 0);
  EXPECT_EQ(vok::Storage::getLastRate(), 5);
}

TEST_F(StorageFile, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
  vok::Storage::SetInt("values.currency", 30);
  vok::Storage::SetString("name", "gem");
  vok::Storage::Save();
  vok::Storage::SetInt("values.level", 4);  // never saved: lost as in a crash
  Reopen();
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), 30);
  EXPECT_EQ(vok::Storage::GetString("name"), "gem");
  EXPECT_FALSE(vok::Storage::HasKey("values.level"));
}

// Both Save() calls and the end of the nested scope leave the commit count alone; closing the
// outer scope raises it by exactly one. The inner braces matter, because they end the nested
// transaction while the outer one is still open.
TEST_F(StorageFile, SavesInsideATransactionWaitForTheOutermostEnd) {
  const int before = prefs_->commits();
  {
    const vok::Storage::Transaction completion;
    vok::Storage::SetInt("values.level", 1);
    vok::Storage::Save();  // a counter's own save, deep inside the change
    {
      const vok::Storage::Transaction nested;
      vok::Storage::SetInt("values.currency", 10);
      vok::Storage::Save();
    }
    EXPECT_EQ(prefs_->commits(), before);
  }
  EXPECT_EQ(prefs_->commits(), before + 1);
  // The commit count alone does not show what was written, so the file is read afresh for both
  // values.
  Reopen();
  EXPECT_EQ(vok::Storage::GetInt("values.level"), 1);
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), 10);
}

TEST_F(StorageFile, AFailingSaveTellsOnceAndKeepsTheValuesForTheNextSave) {
  int notices = 0;
  vok::Storage::OnFirstSaveFailure([&notices] { ++notices; });
  vok::Storage::SetInt("values.currency", 10);
  // This save succeeds and stores 10 before the lock is taken. It also comes ahead of BEGIN
  // EXCLUSIVE because that statement would fail if a write were still open on the bound
  // connection.
  vok::Storage::Save();
  {
    // Another process holds the write lock: every save fails until it lets go.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Three failing saves with 20, 30 and 40. Reads keep following the newest value, yet the
    // callback runs only for the first failure.
    for (int run = 2; run <= 4; ++run) {
      vok::Storage::SetInt("values.currency", 10 * run);
      vok::Storage::Save();
    }
    EXPECT_TRUE(vok::Storage::saveFailing());
    EXPECT_EQ(vok::Storage::GetInt("values.currency"), 40);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  EXPECT_EQ(notices, 1);
  // Nothing is set again before this save, so the 40 found after reopening comes from the values
  // kept through the failures.
  vok::Storage::Save();
  EXPECT_FALSE(vok::Storage::saveFailing());
  Reopen();
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), 40);
}

TEST_F(StorageFile, DeleteKeyAndClearRemoveValues) {
  vok::Storage::SetInt("a", 1);
  vok::Storage::SetInt("b", 2);
  vok::Storage::DeleteKey("a");
  EXPECT_FALSE(vok::Storage::HasKey("a"));
  EXPECT_TRUE(vok::Storage::HasKey("b"));
  vok::Storage::Clear();
  EXPECT_FALSE(vok::Storage::HasKey("b"));
}

// Without preferences a write vanishes quietly and the key still reads 0. The rate status keeps
// its own fallback of 1 here too.
TEST(StorageUnbound, ReadsFallbacksAndDropsWrites) {
  vok::Storage::Bind(nullptr);
  vok::Storage::SetInt("x", 5);
  vok::Storage::Save();
  EXPECT_EQ(vok::Storage::GetInt("x"), 0);
  EXPECT_EQ(vok::Storage::getRateStatus(), 1);
}

}  // namespace
