// Preferences on a real SQLite file: values, the save boundary seen from a second connection,
// damaged files, and a writer killed at random moments.
#include "engine/io/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Preferences;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Uses EXPECT because the ASSERT macros need a function that returns void. A failed open is
// therefore recorded with its reason and null is returned to the test.
std::unique_ptr<Preferences> OpenOrFail(const std::string& path) {
  std::string error;
  std::unique_ptr<Preferences> preferences = Preferences::Open(path, &error);
  EXPECT_TRUE(preferences) << error;
  return preferences;
}

// A second, independent connection: what the sqlite3 shell or another process would see.
class Peek {
 public:
  explicit Peek(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a missing file stays missing, so a Peek can't itself make the
    // database it is meant to look at.
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Peek() { sqlite3_close(db_); }
  // Appends the first column of each row with no separator, so it suits queries with a single
  // value. A failed statement that yields no row gives an empty string, which doesn't equal the
  // "10" or "ok" the tests expect.
  std::string Query(const std::string& sql) {
    std::string result;
    sqlite3_exec(
        db_, sql.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
          // Zero tells SQLite to go on to the next row; any other value would abort the query.
          return 0;
        },
        &result, nullptr);
    return result;
  }
  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(Preferences, MissingKeyReadsZeroEmptyOrTheGivenFallback) {
  auto prefs = Preferences::OpenInMemory();
  EXPECT_EQ(prefs->GetInt("values.gems"), 0);
  EXPECT_EQ(prefs->GetInt("rate", 1), 1);
  EXPECT_EQ(prefs->GetFloat("volume"), 0.0f);
  EXPECT_EQ(prefs->GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(prefs->GetString("name"), "");
  EXPECT_EQ(prefs->GetString("name", "guest"), "guest");
  EXPECT_FALSE(prefs->HasKey("values.gems"));
}

TEST(Preferences, SavedValuesReadBackAfterReopening) {
  TempDir dir;
  // The length is given because the constructor from a plain pointer would stop at the NUL after
  // "gems". It counts 4 + 1 + 4 bytes up to the accent, 2 for the accented letter and 4 for the
  // rest: 15.
  const std::string text("gems\0and \xc3\xa9moji", 15);  // embedded NUL and UTF-8 survive
  {
    auto prefs = OpenOrFail(dir / "prefs.sqlite3");
    prefs->SetInt("min", INT_MIN);
    prefs->SetInt("max", INT_MAX);
    prefs->SetFloat("volume", 0.25f);
    prefs->SetString("text", text);
    prefs->SetString("empty", "");
    prefs->SetInt("overwritten", 1);
    prefs->SetInt("overwritten", 2);
    EXPECT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->hasUnsavedWrites());
  }
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  EXPECT_EQ(prefs->GetInt("min"), INT_MIN);
  EXPECT_EQ(prefs->GetInt("max"), INT_MAX);
  EXPECT_EQ(prefs->GetFloat("volume"), 0.25f);
  EXPECT_EQ(prefs->GetString("text"), text);
  EXPECT_TRUE(prefs->HasKey("empty"));
  // A stored empty string is a value and not a missing key, so the fallback must not replace it.
  EXPECT_EQ(prefs->GetString("empty", "fallback"), "");
  EXPECT_EQ(prefs->GetInt("overwritten"), 2);
}

TEST(Preferences, PendingWritesAreInvisibleToASecondConnectionUntilSave) {
  TempDir dir;
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  prefs->SetInt("values.gems", 10);
  prefs->Save();

  prefs->SetInt("values.gems", 20);
  // Deleting a key that was never there must not disturb the pending write or make the next Save
  // fail.
  prefs->DeleteKey("absent");
  EXPECT_EQ(prefs->GetInt("values.gems"), 20);  // the writer sees its own pending write
  Peek peek(dir / "prefs.sqlite3");
  EXPECT_EQ(peek.Query("SELECT value FROM prefs WHERE key = 'values.gems'"), "10");

  EXPECT_TRUE(prefs->Save());
  EXPECT_EQ(peek.Query("SELECT value FROM prefs WHERE key = 'values.gems'"), "20");
}

// The inner block ends without a Save after the second group of writes. Closing must not save them
// on its own, so the file goes back to the last saved state: "kept" is 1 again and "dropped" never
// existed.
TEST(Preferences, UnsavedWritesAreDroppedOnCloseAsACrashWould) {
  TempDir dir;
  {
    auto prefs = OpenOrFail(dir / "prefs.sqlite3");
    prefs->SetInt("kept", 1);
    prefs->Save();
    prefs->SetInt("kept", 2);
    prefs->SetInt("dropped", 3);
  }
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  EXPECT_EQ(prefs->GetInt("kept"), 1);
  EXPECT_FALSE(prefs->HasKey("dropped"));
}

TEST(Preferences, DeleteKeyAndDeleteAllLastOnlyOnceSaved) {
  TempDir dir;
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  prefs->SetInt("a", 1);
  prefs->SetInt("b", 2);
  prefs->SetInt("c", 3);
  prefs->Save();

  prefs->DeleteKey("a");
  EXPECT_FALSE(prefs->HasKey("a"));
  prefs->Save();
  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("b"));
  prefs.reset();  // DeleteAll never saved

  prefs = OpenOrFail(dir / "prefs.sqlite3");
  EXPECT_FALSE(prefs->HasKey("a"));
  // The deletion of "a" was saved and stays, while the DeleteAll after it was dropped with the
  // connection, so "b" is back.
  EXPECT_EQ(prefs->GetInt("b"), 2);
  prefs->DeleteAll();
  prefs->Save();
  EXPECT_EQ(Peek(dir / "prefs.sqlite3").Query("SELECT count(*) FROM prefs"), "0");
}

// A file that refuses writes for a while: the disk full (no file may grow, as RLIMIT_FSIZE makes
// it), or another process holding the write lock.
class Refusal {
 public:
  // Refusals are held through a pointer to this base, so the destructor must be virtual. Begin and
  // End come as a pair, and the effect lasts until End.
  virtual ~Refusal() = default;
  virtual void Begin(const std::string& path) = 0;
  virtual void End() = 0;
};

// Imitates a full disk by setting the largest file size this process may write to zero. The limit
// covers the whole process and not just the database, so End must run before anything else needs
// to write a file.
class DiskFull : public Refusal {
 public:
  void Begin(const std::string&) override {
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error that SQLite can report.
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit full = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so End may raise the soft
    // one again without special rights.
    full.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &full);
  }
  void End() override { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

// The rival is a second connection in the same process, which SQLite locks out just as it would
// another process. The open transaction holds the lock from Begin until End commits it and closes
// the connection.
class LockedByAnotherProcess : public Refusal {
 public:
  void Begin(const std::string& path) override {
    peek_ = std::make_unique<Peek>(path);
    ASSERT_TRUE(peek_->Exec("BEGIN EXCLUSIVE"));
  }
  void End() override {
    peek_->Exec("COMMIT");
    peek_.reset();
  }

 private:
  std::unique_ptr<Peek> peek_;
};

TEST(PreferencesRefusedSave, KeepsEveryWriteInMemoryAndSavesItOnceTheFileTakesWritesAgain) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<Refusal>()> make;
  } cases[] = {
      {"disk full", [] { return std::make_unique<DiskFull>(); }},
      {"locked by another process", [] { return std::make_unique<LockedByAnotherProcess>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    auto prefs = OpenOrFail(path);
    prefs->SetInt("values.level", 4);
    prefs->SetInt("values.gems", 40);
    prefs->SetString("old", "x");
    // A good save comes first, so the file has known old values to compare with after the refused
    // ones.
    ASSERT_TRUE(prefs->Save());

    const std::unique_ptr<Refusal> refusal = c.make();
    refusal->Begin(path);
    // Large enough that the commit must grow the file.
    prefs->SetString("map_data_5", std::string(1 << 20, '#'));
    prefs->SetInt("values.level", 5);
    prefs->SetInt("values.gems", 50);
    prefs->DeleteKey("old");
    // The results are kept and checked only after End. While the size limit is in force, a failure
    // message sent to a file would be refused as well.
    const bool savedWhileRefused = prefs->Save();
    prefs->SetFloat("volume", 0.5f);  // a write after the failure joins the retry
    const bool retriedWhileRefused = prefs->Save();
    refusal->End();

    EXPECT_FALSE(savedWhileRefused);
    EXPECT_FALSE(retriedWhileRefused);
    // The flag stays set after the refusal has ended; only a Save that succeeds clears it.
    EXPECT_TRUE(prefs->saveFailing());
    EXPECT_EQ(prefs->GetInt("values.gems"), 50);  // the game goes on with what it has
    EXPECT_FALSE(prefs->HasKey("old"));
    // The file still holds 40 from the first save, so no part of the refused group reached it.
    EXPECT_EQ(Peek(path).Query("SELECT value FROM prefs WHERE key = 'values.gems'"), "40");

    // No value is set again before this call, so everything checked after the reopening must come
    // from the writes kept in memory, including the deletion of "old" and the volume set between
    // the two failures.
    EXPECT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->saveFailing());
    prefs.reset();
    prefs = OpenOrFail(path);
    EXPECT_EQ(prefs->GetInt("values.level"), 5);
    EXPECT_EQ(prefs->GetInt("values.gems"), 50);
    EXPECT_EQ(prefs->GetString("map_data_5").size(), 1u << 20);
    EXPECT_FLOAT_EQ(prefs->GetFloat("volume"), 0.5f);
    EXPECT_FALSE(prefs->HasKey("old"));
  }
}

TEST(Preferences, ValueOfAnotherKindReadsAsTheFallback) {
  TempDir dir;
  // Opening and closing once creates the prefs table that the INSERT below needs.
  OpenOrFail(dir / "prefs.sqlite3").reset();
  // As a support engineer editing by hand might leave them.
  ASSERT_TRUE(Peek(dir / "prefs.sqlite3")
                  .Exec("INSERT INTO prefs VALUES ('text', '5'), ('real', 2.5), ('huge', 1099511627776),"
                        " ('null', NULL), ('whole', 7)"));
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  const struct {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      {"text", -1, -1.0f, "5"}, {"real", -1, 2.5f, "?"}, {"huge", -1, 1099511627776.0f, "?"},
      {"null", -1, -1.0f, "?"}, {"whole", 7, 7.0f, "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(prefs->HasKey(c.key));
    EXPECT_EQ(prefs->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(prefs->GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(prefs->GetString(c.key, "?"), c.asString);
  }
}

// Both reads must give the fallback, but only the first may log, so a value that is read every
// frame can't flood the log.
TEST(Preferences, TextInAWholeNumberKeyIsLoggedOnceAndReadsTheFallback) {
  TempDir dir;
  OpenOrFail(dir / "prefs.sqlite3");
  ASSERT_TRUE(Peek(dir / "prefs.sqlite3").Exec("INSERT INTO prefs VALUES ('values.currency', 'lots')"));
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  testsupport::LogCapture log;
  EXPECT_EQ(prefs->GetInt("values.currency"), 0);
  EXPECT_EQ(prefs->GetInt("values.currency"), 0);
  int lines = 0;
  for (const std::string& line : log.Lines())
    lines += line.find("'values.currency' holds text ('lots')") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(Preferences, KeysAndTextsAreDataNeverSql) {
  TempDir dir;
  // Pasted into a statement, this text would close the string literal and drop the table. Finding
  // both rows at the end shows that it was stored as plain data, as a key and as a value.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  auto prefs = OpenOrFail(dir / "prefs.sqlite3");
  prefs->SetString(hostile, hostile);
  prefs->SetInt("other", 1);
  prefs->Save();
  EXPECT_EQ(prefs->GetString(hostile), hostile);
  EXPECT_EQ(Peek(dir / "prefs.sqlite3").Query("SELECT count(*) FROM prefs"), "2");
}

std::vector<std::string> CorruptCopies(const TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // Files with "-wal" in their name are left out, so a write-ahead log kept beside the copy
    // isn't counted as a second copy.
    if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

// Binary mode and stream iterators keep every byte, whitespace included, so that two files can be
// compared exactly. A file that can't be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real database whose table pages are then overwritten in the middle.
void WriteDatabaseWithDamagedPage(const std::string& path) {
  {
    auto prefs = OpenOrFail(path);
    // 400 values of 100 bytes make at least 40,000 bytes, well above the four pages of 4096 that
    // the size check asks for. The block closes the connection before the file is overwritten.
    for (int i = 0; i < 400; ++i) prefs->SetString("key." + std::to_string(i), std::string(100, 'v'));
    prefs->Save();
  }
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  const long pageSize = 4096;
  ASSERT_GT(fs::file_size(path), 4u * pageSize);
  // Starts at byte 8200, 8 bytes into the third page, and writes 4080 bytes, which stops 8 bytes
  // before that page ends. The first page with the SQLite header stays whole, so the file still
  // looks like a database and the damage lies deeper.
  file.seekp(2 * pageSize + 8);
  const std::string junk(pageSize - 16, '\xa5');
  file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(Preferences, DamagedFileIsKeptAsideAndAFreshOneStarted) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
  } cases[] = {
      {"not a database",
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << "gems=10\nthis is not SQLite\n";
       }},
      {"damaged page", WriteDatabaseWithDamagedPage},
      {"a prefs table of other columns",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT, amount INTEGER);"
                      "INSERT INTO prefs(name, amount) VALUES ('values.currency', 10)",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    c.make(path);
    // Read before Open, which moves the file aside; afterwards this path holds the fresh database.
    const std::string original = ReadFile(path);

    auto prefs = OpenOrFail(path);
    ASSERT_TRUE(prefs);
    const std::vector<std::string> copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), original);  // nothing of the player's is thrown away
    // The damaged-page case had stored "key.1", so its absence shows that the new file starts
    // empty and isn't a partial rescue.
    EXPECT_FALSE(prefs->HasKey("key.1"));
    prefs->SetInt("values.gems", 5);
    EXPECT_TRUE(prefs->Save());
    EXPECT_EQ(Peek(path).Query("PRAGMA integrity_check"), "ok");
  }
}

TEST(Preferences, FolderThatCannotHoldTheFileIsAnError) {
  TempDir dir;
  std::ofstream(dir / "file") << "x";  // a file where a folder should be: fails even for root
  // The first path has a file where its folder should be, the second has no parent folder at all.
  // Open doesn't create folders, and its error must name the path.
  for (const std::string& path : {dir / "file/prefs.sqlite3", dir / "missing/folder/prefs.sqlite3"}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_EQ(Preferences::Open(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

// The child saves one new key per round and reports each completed Save on a pipe. Killed
// mid-write, the file must stay sound and hold every round it reported.
[[noreturn]] void WriteAndSaveForever(const std::string& path, int reportFd) {
  std::string error;
  auto prefs = Preferences::Open(path, &error);
  // The child leaves through _exit because a normal exit would run the handlers and flush the
  // buffers it inherited from the test process. The codes 2, 3 and 4 tell which step failed: open,
  // save or report.
  if (!prefs) _exit(2);
  // Goes on from the last saved round, so the keys stay unbroken from 1 to "last" over all the
  // kills.
  for (int round = prefs->GetInt("last") + 1;; ++round) {
    prefs->SetInt("key." + std::to_string(round), round);
    // Length and letter follow from the round, so the parent can work out the expected blob. Round
    // 30 gives 530 letters 'e', since 30 % 26 is 4. The changing size makes each save rewrite a
    // different amount.
    prefs->SetString("blob", std::string(static_cast<std::size_t>(500 + round % 3000), 'a' + round % 26));
    prefs->SetInt("last", round);
    if (!prefs->Save()) _exit(3);
    // The report must come after Save has returned true. A kill between the two leaves the file
    // one round ahead of the reports, which the parent allows; the other order could report a
    // round that was never saved.
    if (write(reportFd, &round, sizeof round) != sizeof round) _exit(4);
  }
}

TEST(PreferencesDurability, WriterKilledAtRandomMomentsNeverLosesASaveOrDamagesTheFile) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  // The fixed seed repeats the same delays on every run, though where the writer stands when each
  // one ends still varies.
  std::mt19937 random(12345);
  int acknowledged = 0;
  for (int kill = 0; kill < 25; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteAndSaveForever(path, fds[1]);
    }
    // The parent must close its own copy of the write end, or the read loop below would never see
    // the end of the pipe and would hang.
    close(fds[1]);
    usleep(std::uniform_int_distribution<int>(2000, 40000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit by its own code means the writer failed before the kill, and that code is shown in
    // the message.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    // What the child had already written stays in the pipe after its death, so the reports can be
    // collected once it is gone.
    int round = 0;
    while (read(fds[0], &round, sizeof round) == sizeof round) acknowledged = std::max(acknowledged, round);
    close(fds[0]);

    // Checked through a plain connection before Preferences opens the file. Open puts a damaged
    // file aside and starts a fresh one, which would hide the damage.
    ASSERT_EQ(Peek(path).Query("PRAGMA integrity_check"), "ok") << "after kill " << kill;
    auto prefs = OpenOrFail(path);
    const int last = prefs->GetInt("last");
    ASSERT_GE(last, acknowledged) << "a reported save was lost after kill " << kill;
    for (int r = 1; r <= last; ++r) ASSERT_EQ(prefs->GetInt("key." + std::to_string(r)), r) << "round " << r;
    const std::string blob = prefs->GetString("blob");
    // A kill before the first save leaves no blob, while the formula would ask for 500 letters 'a'
    // at round 0.
    if (last > 0) {
      EXPECT_EQ(blob, std::string(static_cast<std::size_t>(500 + last % 3000), 'a' + last % 26));
    }
  }
  // Guards against a run in which no save was ever reported and the checks above had nothing to
  // prove.
  EXPECT_GT(acknowledged, 0);
}

}  // namespace
