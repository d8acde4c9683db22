// LeaderboardFile: every statement is prepared and finished in one call; the board is tiny and
// written once a completed level, so nothing is kept prepared.
#include "platform/leaderboard_file.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace vok::platform {

namespace {

// The keys carry the rules: one best row for each board and level, one last row for each board. IF
// NOT EXISTS lets Open() run this on a file that already holds scores.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS best (board TEXT NOT NULL, level INTEGER NOT NULL, score INTEGER NOT NULL,"
    " at INTEGER NOT NULL, PRIMARY KEY (board, level));"
    "CREATE TABLE IF NOT EXISTS last (board TEXT PRIMARY KEY, level INTEGER NOT NULL, score INTEGER NOT NULL,"
    " at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, progress REAL NOT NULL,"
    " at INTEGER NOT NULL);";

// One statement with its bindings; finalised when it goes.
class Statement {
 public:
  // A statement that fails to prepare stays null: the bindings then do nothing and Step() answers
  // SQLITE_ERROR, so callers need to check only the result of Step().
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (db_ && sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  [[nodiscard]] bool ok() const { return statement_ != nullptr; }
  // The length is passed because a string_view need not end in a zero, and SQLITE_TRANSIENT makes
  // SQLite take its own copy, so the text may go before Step(). Indexes count from 1, columns from
  // 0.
  Statement& Bind(int index, std::string_view text) {
    if (statement_)
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, long long value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Statement& Bind(int index, double value) {
    if (statement_) sqlite3_bind_double(statement_, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or the error.
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  // The column readers make sense only after Step() gave SQLITE_ROW; they do not test for a null
  // statement.
  [[nodiscard]] long long Int(int column) const { return sqlite3_column_int64(statement_, column); }
  [[nodiscard]] double Real(int column) const { return sqlite3_column_double(statement_, column); }
  // SQLite's pointer lasts only until the next step or finalise, so the text is copied out. A NULL
  // column gives an empty string.
  [[nodiscard]] std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

LeaderboardFile::~LeaderboardFile() {
  Close();
}

// Statements live only inside the methods that make them, so none is open here; sqlite3_close
// would refuse to close with one pending. Resetting the pointer makes the board unavailable and a
// second call harmless.
void LeaderboardFile::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Any board opened before is closed first, so a failed Open() leaves no board rather than the old
// one.
bool LeaderboardFile::Open(const std::string& path) {
  Close();
  path_ = path;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    spdlog::warn("Leaderboard: cannot open {} ({}); the board is unavailable this run", path,
                 handle ? sqlite3_errmsg(handle) : "no memory");
    // SQLite usually hands back a handle even when opening fails, and it must still be closed. The
    // error text belongs to it, so the log line comes first.
    sqlite3_close(handle);
    return false;
  }
  db_ = handle;
  // A lock held elsewhere is answered at once: waiting for it would hold up the frame.
  sqlite3_busy_timeout(db_, 0);
  // The schema step is the first read of the file: a damaged or foreign file fails here. The
  // integrity check catches damage past the first page, which the schema read does not touch.
  if (!Execute(kSchema) || !Execute("PRAGMA quick_check")) {
    spdlog::warn(
        "Leaderboard: {} is damaged or locked; it is left as it is and the board is unavailable this run",
        path);
    Close();
    return false;
  }
  return true;
}

// Any row other than a single "ok" makes the callback return 1, which aborts sqlite3_exec with an
// error. That is how damage found by quick_check becomes false; a query giving ordinary rows would
// fail here too.
bool LeaderboardFile::Execute(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(
      db_, sql,
      [](void*, int columns, char** values, char**) {
        // quick_check answers one row "ok" when the file is sound.
        return columns == 1 && values[0] && std::string_view(values[0]) != "ok" ? 1 : 0;
      },
      nullptr, &message);
  if (rc != SQLITE_OK)
    spdlog::debug("Leaderboard: {} failed: {}", sql, message ? message : sqlite3_errstr(rc));
  // SQLite allocated the message, so SQLite frees it; null is allowed.
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// Writes the last run and, if better, the level's best in one transaction. IMMEDIATE takes the
// write lock at the start, so a lock held elsewhere is met before anything is written.
bool LeaderboardFile::Report(std::string_view board, int level, long long score, long long at) {
  if (!db_) return false;
  // The best and the last run change together, or the place shown would not match the board.
  if (!Execute("BEGIN IMMEDIATE")) {
    spdlog::warn("Leaderboard: the board is locked; the score {} of level {} is not kept", score, level + 1);
    return false;
  }
  Statement last(db_, "INSERT OR REPLACE INTO last (board, level, score, at) VALUES (?1, ?2, ?3, ?4)");
  // The casts are needed: an int would fit the long long and the double overloads equally well and
  // not compile.
  last.Bind(1, board).Bind(2, static_cast<long long>(level)).Bind(3, score).Bind(4, at);
  // The WHERE keeps the stored row unless it is beaten. With 500 stored, a report of 500 changes
  // neither score nor stamp, while 501 replaces both; each way the step ends in SQLITE_DONE and
  // counts as kept.
  Statement upsert(db_,
                   "INSERT INTO best (board, level, score, at) VALUES (?1, ?2, ?3, ?4)"
                   " ON CONFLICT (board, level) DO UPDATE SET score = excluded.score, at = excluded.at"
                   " WHERE excluded.score > best.score");
  upsert.Bind(1, board).Bind(2, static_cast<long long>(level)).Bind(3, score).Bind(4, at);
  int rc = last.Step();
  if (rc == SQLITE_DONE) rc = upsert.Step();
  if (rc == SQLITE_DONE && Execute("COMMIT")) return true;
  // When rc is still SQLITE_DONE it was the COMMIT that failed, so the reason is taken from the
  // connection.
  spdlog::warn("Leaderboard: the score {} of level {} is not kept ({}); the stored board stays", score,
               level + 1, sqlite3_errstr(rc == SQLITE_DONE ? sqlite3_errcode(db_) : rc));
  // Takes back the last run if it was already written, and ends the transaction so that the next
  // report can begin its own.
  Execute("ROLLBACK");
  return false;
}

// No board, no run on it yet and a failed read all give nullopt alike.
std::optional<LeaderboardFile::Entry> LeaderboardFile::Last(std::string_view board) const {
  if (!db_) return std::nullopt;
  Statement query(db_, "SELECT level, score, at FROM last WHERE board = ?1");
  query.Bind(1, board);
  if (query.Step() != SQLITE_ROW) return std::nullopt;
  return Entry{static_cast<int>(query.Int(0)), query.Int(1), query.Int(2)};
}

std::vector<LeaderboardFile::Entry> LeaderboardFile::Top(std::string_view board, int count) const {
  std::vector<Entry> top;
  // The test on count matters: SQLite takes a negative LIMIT as no limit at all.
  if (!db_ || count <= 0) return top;
  Statement query(
      db_,
      "SELECT level, score, at FROM best WHERE board = ?1 ORDER BY score DESC, at ASC, level ASC LIMIT ?2");
  query.Bind(1, board).Bind(2, static_cast<long long>(count));
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW)
    top.push_back({static_cast<int>(query.Int(0)), query.Int(1), query.Int(2)});
  // A read that breaks off is logged, but the rows gathered so far are still returned.
  if (rc != SQLITE_DONE) spdlog::warn("Leaderboard: reading the board failed ({})", sqlite3_errstr(rc));
  return top;
}

// One more than the number of strictly higher bests. Against 900, 700 and 700, a score of 700 has
// one above it and takes place 2, and 600 takes place 4. 0 is not a place: it means the board
// could not be read.
int LeaderboardFile::PlaceOf(std::string_view board, long long score) const {
  if (!db_) return 0;
  Statement query(db_, "SELECT COUNT(*) FROM best WHERE board = ?1 AND score > ?2");
  query.Bind(1, board).Bind(2, score);
  if (query.Step() != SQLITE_ROW) return 0;
  return static_cast<int>(query.Int(0)) + 1;
}

// Progress only rises: a lower or equal report leaves the row and its stamp alone and still
// answers true. A single statement is its own transaction, so no BEGIN is needed.
bool LeaderboardFile::SetAchievement(std::string_view id, double progress, long long at) {
  if (!db_) return false;
  Statement upsert(db_,
                   "INSERT INTO achievements (id, progress, at) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (id) DO UPDATE SET progress = excluded.progress, at = excluded.at"
                   " WHERE excluded.progress > achievements.progress");
  upsert.Bind(1, id).Bind(2, progress).Bind(3, at);
  const int rc = upsert.Step();
  if (rc != SQLITE_DONE) {
    spdlog::warn("Achievements: the progress of one achievement is not kept ({})", sqlite3_errstr(rc));
    return false;
  }
  return true;
}

std::vector<LeaderboardFile::Achievement> LeaderboardFile::Achievements() const {
  std::vector<Achievement> list;
  if (!db_) return list;
  // The stamp is that of the last rise, so an achievement that advances moves towards the end; the
  // id settles equal stamps.
  Statement query(db_, "SELECT id, progress, at FROM achievements ORDER BY at ASC, id ASC");
  while (query.Step() == SQLITE_ROW) list.push_back({query.Text(0), query.Real(1), query.Int(2)});
  return list;
}

}  // namespace vok::platform
