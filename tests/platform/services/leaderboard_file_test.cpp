// The board on a real SQLite file: what it keeps and in which order, that it survives a reopen,
// and that a damaged, foreign or locked file is skipped without being touched.
#include "platform/leaderboard_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vok::platform {
namespace {

using Entry = LeaderboardFile::Entry;

// The whole file comes back as raw bytes, so two reads can be compared with ==. Binary mode keeps
// line ends as they are on disk. A file that cannot be opened yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LeaderboardFile, KeepsEachLevelsBestHighestFirstAcrossAReopen) {
  testsupport::TempDir dir("board");
  const std::string path = dir / "services.sqlite3";
  {
    // The first board lives in this inner scope and is gone before the reopen, so the checks
    // further down can be met by the file alone, not by anything held in memory.
    LeaderboardFile board;
    ASSERT_TRUE(board.Open(path));
    EXPECT_TRUE(board.Report("high", 0, 30, 100));
    EXPECT_TRUE(board.Report("high", 1, 70, 200));
    EXPECT_TRUE(board.Report("high", 2, 50, 300));
    EXPECT_TRUE(board.Report("high", 1, 40, 400)) << "a lower score is taken but keeps the best";
    EXPECT_TRUE(board.Report("high", 0, 90, 500)) << "a higher one replaces it with its date";
    EXPECT_TRUE(board.Report("other", 5, 999, 600));
  }
  LeaderboardFile reopened;
  ASSERT_TRUE(reopened.Open(path));
  const auto top = reopened.Top("high", 10);
  ASSERT_EQ(top.size(), 3u);
  // Level 0 moved from 30 to 90 and took the date 500. Level 1 stays at 70 with its first date
  // 200, since the later 40 did not beat it. The 999 belongs to "other" and must not show up here.
  EXPECT_EQ(top[0].level, 0);
  EXPECT_EQ(top[0].score, 90);
  EXPECT_EQ(top[0].at, 500);
  EXPECT_EQ(top[1].level, 1);
  EXPECT_EQ(top[1].score, 70);
  EXPECT_EQ(top[1].at, 200);
  EXPECT_EQ(top[2].score, 50);
  // The newest report to "high" is the 90 dated 500; the 999 dated 600 is newer but sits on
  // another board.
  const auto last = reopened.Last("high");
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->score, 90);
  // A place is one more than the number of strictly higher scores: 70 has 90 above it and is
  // second, 60 has 90 and 70 above it and is third, 1000 has none and is first. The score asked
  // about need not be on the board.
  EXPECT_EQ(reopened.PlaceOf("high", 70), 2);
  EXPECT_EQ(reopened.PlaceOf("high", 60), 3) << "between the second and the third";
  EXPECT_EQ(reopened.PlaceOf("high", 1000), 1);
}

TEST(LeaderboardFile, TopTenCutsTheBoardAndEqualScoresKeepTheEarlierFirst) {
  testsupport::TempDir dir("board");
  LeaderboardFile board;
  ASSERT_TRUE(board.Open(dir / "services.sqlite3"));
  // Levels 0 to 13 score 100 to 113 while their dates fall from 1000 to 987, so level 13 holds the
  // 113 with the early date.
  for (int level = 0; level < 14; ++level) board.Report("high", level, 100 + level, 1000 - level);
  board.Report("high", 20, 113, 5000);  // ties the best, later
  const auto top = board.Top("high", 10);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0].level, 13) << "the earlier of the two 113s";
  EXPECT_EQ(top[1].level, 20);
  // Fifteen levels are stored and ten returned: 113 twice, then 112 down to 105 in the tenth row.
  EXPECT_EQ(top[9].score, 105);
  EXPECT_EQ(board.PlaceOf("high", 113), 1) << "a tie shares the place";
}

TEST(LeaderboardFile, AchievementsAreAStoredListThatOnlyMovesForward) {
  testsupport::TempDir dir("board");
  const std::string path = dir / "services.sqlite3";
  {
    LeaderboardFile board;
    ASSERT_TRUE(board.Open(path));
    EXPECT_TRUE(board.SetAchievement("first_level", 100, 10));
    EXPECT_TRUE(board.SetAchievement("ten_levels", 30, 20));
    // Going from 30 back to 20 is accepted, hence the true, but the stored progress stays at 30,
    // as the reopened list shows.
    EXPECT_TRUE(board.SetAchievement("ten_levels", 20, 30));
  }
  LeaderboardFile reopened;
  ASSERT_TRUE(reopened.Open(path));
  const auto list = reopened.Achievements();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "first_level");
  EXPECT_EQ(list[1].id, "ten_levels");
  EXPECT_DOUBLE_EQ(list[1].progress, 30);
}

// A plain function, so that it fits the `make` pointer of the test below. A failed ASSERT in here
// leaves this helper but not the test that called it.
void DamagePastTheFirstPage(const std::string& path) {
  // Only the first page stays whole: the schema still reads, the rows do not.
  {
    // Opening a board creates the file with its tables, so the raw insert below finds `best` in
    // place.
    LeaderboardFile board;
    ASSERT_TRUE(board.Open(path));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The recursive query counts from 0 to 400 and inserts 401 rows, enough to spread the table over
  // several pages. Its result is not checked here; the size check below would notice rows that did
  // not arrive.
  sqlite3_exec(db,
               "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
               " INSERT INTO best SELECT 'high', i, i, i FROM n; COMMIT;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // The junk covers bytes 4096 to 12287. The file must be longer than 12288 bytes, so that
  // existing pages are overwritten and the file does not grow.
  ASSERT_GT(std::filesystem::file_size(path), 3 * 4096u);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(4096);
  const std::string junk(8192, '\x5a');
  file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(LeaderboardFile, ADamagedOrForeignFileIsSkippedWithALogLineAndLeftAsItIs) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"text that is no database",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << "{\"scores\": [1, 2, 3]}\n"; }},
      {"a header cut short",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << "SQLite format 3"; }},
      {"pages damaged past the first", DamagePastTheFirstPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("board");
    const std::string path = dir / "services.sqlite3";
    c.make(path);
    // Taken after the damage and before Open, so that the comparison at the end covers whatever
    // Open, Report and Top might write.
    const std::string before = ReadAll(path);
    testsupport::LogCapture log;
    LeaderboardFile board;
    EXPECT_FALSE(board.Open(path));
    EXPECT_FALSE(board.available());
    EXPECT_TRUE(log.Contains("board is unavailable this run")) << "one line says why";
    // With no file behind it the board still answers: a report returns false and the list is
    // empty.
    EXPECT_FALSE(board.Report("high", 0, 10, 1));
    EXPECT_TRUE(board.Top("high", 10).empty());
    EXPECT_EQ(ReadAll(path), before) << "the file is not repaired or replaced behind the player's back";
  }
}

TEST(LeaderboardFile, ABoardLockedByAnotherProcessRefusesTheReportAtOnceAndKeepsWhatItHad) {
  testsupport::TempDir dir("board");
  const std::string path = dir / "services.sqlite3";
  LeaderboardFile board;
  ASSERT_TRUE(board.Open(path));
  ASSERT_TRUE(board.Report("high", 0, 50, 1));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // A second connection plays the other process. BEGIN EXCLUSIVE takes the lock at once, without
  // waiting for a first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  testsupport::LogCapture log;
  EXPECT_FALSE(board.Report("high", 0, 80, 2));
  EXPECT_TRUE(log.Contains("not kept"));
  LeaderboardFile second;
  EXPECT_FALSE(second.Open(path)) << "opened while the other holds it, the board is skipped for the run";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The refused 80 was neither written nor queued for later: once the lock is gone the board still
  // shows 50, until a new report brings the 80.
  const auto top = board.Top("high", 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].score, 50);
  EXPECT_TRUE(board.Report("high", 0, 80, 3)) << "the lock gone, the next report is kept";
  EXPECT_EQ(board.Top("high", 1)[0].score, 80);
}

TEST(LeaderboardFile, AFolderThatCannotHoldTheFileLeavesTheBoardUnavailable) {
  testsupport::TempDir dir("board");
  testsupport::LogCapture log;
  LeaderboardFile board;
  // SQLite creates a missing file but not a missing folder, so opening below "missing" fails.
  EXPECT_FALSE(board.Open(dir / "missing/services.sqlite3"));
  EXPECT_TRUE(log.Contains("unavailable"));
  EXPECT_FALSE(board.SetAchievement("a", 1, 1));
}

}  // namespace
}  // namespace vok::platform
