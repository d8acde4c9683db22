// Preferences on SQLite. One long-lived connection with its statements prepared once; writes
// join a transaction that Save() commits. WAL with synchronous=FULL makes a commit durable even
// across power loss, and lets another connection read the last saved state while writes pend.
#include "engine/io/preferences.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Long enough to ride out a sqlite3 shell reading the file, short enough never to freeze play.
constexpr int kBusyTimeoutMs = 250;

// Extended result codes keep the primary code in their low byte, so the mask also catches the
// finer variants: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The default state means success. The message is a copy because SQLite reuses its own error text
// on the next call.
struct Failure {
  int code = SQLITE_OK;
  std::string message;
};

// Runs one statement to the end; the first column of the last row lands in `lastText`.
Failure Run(sqlite3* db, const char* sql, std::string* lastText = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) break;
    if (lastText) {
      // The pointer belongs to the statement and dies at the next step, hence the copy. SQL NULL
      // becomes an empty string, which the check of the table's columns relies on.
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *lastText = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  Failure failure;
  // The error text is read before the statement is finalized, while it still describes this
  // failure.
  if (rc != SQLITE_DONE && rc != SQLITE_OK) failure = {rc, sqlite3_errmsg(db)};
  sqlite3_finalize(statement);
  return failure;
}

// Local time as eight digits, a dash and six digits: 16 bytes with the terminator, well within the
// 32 of the buffer.
std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Keeps a corrupt save (and its WAL, which belongs to it) for a support engineer to look at.
bool MoveAside(const std::string& path, std::string* movedTo, std::string* error) {
  namespace fs = std::filesystem;
  std::string target = path + ".corrupt-" + LocalStamp();
  std::error_code ec;
  // Two damaged files within one second would share a name, so the later ones get -2, -3 and so on
  // instead of replacing the first.
  for (int n = 2; fs::exists(target, ec); ++n)
    target = path + ".corrupt-" + LocalStamp() + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    if (error) *error = "cannot move corrupt preferences " + path + " aside: " + ec.message();
    return false;
  }
  // SQLite finds a log by the database's name plus "-wal", so the log must take the new name for
  // the kept copy to open with it.
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
  // The -shm file is only an index over the log, which SQLite can rebuild, so it is not kept.
  fs::remove(path + "-shm", ec);
  *movedTo = target;
  return true;
}

// Only CORRUPT lets Open() move the file away. FAILED leaves it where it is, since a locked or
// unwritable file may hold good data.
enum class OpenResult { OK, CORRUPT, FAILED };

// Opens `path` and readies it: integrity, journal, table. `db` is set only on OK.
OpenResult OpenChecked(const std::string& path, sqlite3** db, std::string* error) {
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Each failing path leaves through here, so the handle is closed exactly once. `why` is already
  // a std::string by then, so text taken from the handle outlives it; closing a null handle does
  // nothing.
  auto fail = [&](OpenResult result, const std::string& why) {
    if (error) *error = "preferences " + path + ": " + why;
    sqlite3_close(handle);
    return result;
  };
  // The handle is null when SQLite could not allocate it, and then only the code can be put into
  // words.
  if (rc != SQLITE_OK) return fail(OpenResult::FAILED, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(handle, 1);
  // SQLite quietly falls back to read-only access when it may not write the file, so a successful
  // open does not prove that writes will work.
  if (sqlite3_db_readonly(handle, "main") == 1) return fail(OpenResult::FAILED, "the file is read-only");
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);

  std::string check;
  // Opening does not read the file's content, so a file that is no database first shows itself
  // here, as an error code. Damage inside a real database comes back as result rows instead, which
  // the test for "ok" catches.
  Failure failure = Run(handle, "PRAGMA quick_check", &check);
  if (IsCorruption(failure.code)) return fail(OpenResult::CORRUPT, failure.message);
  if (failure.code != SQLITE_OK) return fail(OpenResult::FAILED, failure.message);
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');  // one log line, however many faults
    return fail(OpenResult::CORRUPT, "quick_check: " + check.substr(0, 200));
  }

  // A table of another shape (edited by hand, another program's file) cannot be read or written.
  std::string shape;
  // Builds one string out of the columns in table order, each with its place in the primary key (0
  // for none), so the expected table gives "key:1,value:0".
  failure = Run(handle,
                "SELECT group_concat(name || ':' || pk, ',') FROM "
                "(SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid)",
                &shape);
  if (failure.code != SQLITE_OK) return fail(OpenResult::FAILED, failure.message);
  // An empty shape means there is no prefs table yet, as in a new file; it is created further
  // down.
  if (!shape.empty() && shape != "key:1,value:0")
    return fail(OpenResult::CORRUPT, "the prefs table has the columns (" + shape + "), not (key, value)");

  std::string mode;
  failure = Run(handle, "PRAGMA journal_mode=WAL", &mode);
  if (failure.code != SQLITE_OK) return fail(OpenResult::FAILED, failure.message);
  if (mode != "wal")
    spdlog::warn("preferences: write-ahead log unavailable here, using journal mode '{}'", mode);
  Run(handle, "PRAGMA synchronous=FULL");

  // The value column has no declared type, so SQLite stores integers, reals and text just as they
  // are bound. The getters depend on that when they check the stored type.
  failure = Run(handle, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
  if (IsCorruption(failure.code)) return fail(OpenResult::CORRUPT, failure.message);
  if (failure.code != SQLITE_OK) return fail(OpenResult::FAILED, failure.message);

  *db = handle;
  return OpenResult::OK;
}

const char* KindName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "a whole number";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "bytes";
    default:
      return "null";
  }
}

// The key is bound without a copy, so its characters must stay alive until the statement has been
// stepped and reset or bound again. The length is passed along, so the view needs no terminator.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // A null pointer would bind SQL NULL rather than the empty key.
  sqlite3_bind_text(statement, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

// A damaged file is replaced at most once: if the fresh one fails as well, whatever the reason,
// the result is null and the second reason is reported.
std::unique_ptr<Preferences> Preferences::Open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  std::string why;
  OpenResult result = OpenChecked(path, &db, &why);
  if (result == OpenResult::CORRUPT) {
    std::string movedTo;
    if (!MoveAside(path, &movedTo, error)) return nullptr;
    spdlog::error("preferences: {} is damaged ({}); kept it as {} and started a fresh one", path, why,
                  movedTo);
    result = OpenChecked(path, &db, &why);
  }
  if (result != OpenResult::OK) {
    if (error) *error = why;
    return nullptr;
  }
  // From here the object owns the connection, so a failed Prepare() closes it through the
  // destructor.
  std::unique_ptr<Preferences> preferences(new Preferences(db, path));
  if (!preferences->Prepare(error)) return nullptr;
  return preferences;
}

// The table is created directly, without the integrity, shape and journal steps, as a new memory
// database has nothing to check.
std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    // A failed open can still hand back a handle, which has to be closed too.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  Run(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
  std::unique_ptr<Preferences> preferences(new Preferences(db, ":memory:"));
  std::string error;
  if (!preferences->Prepare(&error)) return nullptr;
  return preferences;
}

Preferences::Preferences(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Preferences::~Preferences() {
  if (hasUnsavedWrites())
    spdlog::info("preferences: closing with unsaved writes; they are dropped (only Save() keeps values)");
  if (inTransaction_) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  // Statements go before the connection, because sqlite3_close refuses to close while one is left.
  // Those that Prepare() never reached are null, which finalize accepts.
  for (sqlite3_stmt* statement :
       {select_, upsert_, delete_, deleteAll_, deletePrefix_, begin_, commit_, rollback_})
    sqlite3_finalize(statement);
  sqlite3_close(db_);
}

// Needs the prefs table to exist, since SQLite resolves table names while preparing. It stops at
// the first failure and leaves the rest null for the destructor.
bool Preferences::Prepare(std::string* error) {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT value FROM prefs WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      // substr rather than LIKE: a prefix is data, and '_' or '%' in it must match only themselves.
      {&deletePrefix_, "DELETE FROM prefs WHERE substr(key, 1, length(?1)) = ?1"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      if (error) *error = "preferences " + path_ + ": " + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// Logs first and rolls back second, because the rollback would replace the error text. Only the
// first failure of a run is logged as an error; the repeats go to debug level.
void Preferences::NoteFailure(std::string_view what, std::string_view key) {
  ++failures_;
  const std::string subject = key.empty() ? std::string(what) : fmt::format("{} '{}'", what, key);
  if (!failing_) {
    spdlog::error(
        "preferences: {} failed ({}); the {} unsaved values stay in memory and the next save "
        "tries again",
        subject, sqlite3_errmsg(db_), journal_.size());
  } else {
    spdlog::debug("preferences: {} failed again ({})", subject, sqlite3_errmsg(db_));
  }
  failing_ = true;
  // Whatever SQLite kept of the transaction, the journal is the whole truth: start again from it.
  if (!sqlite3_get_autocommit(db_)) {
    // Some failures, a full disk among them, can make SQLite roll back by itself. Autocommit is
    // then on again and a second ROLLBACK would only be an error.
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  // A filled journal with no open transaction is the state that makes later writes wait and Save()
  // replay.
  inTransaction_ = false;
}

bool Preferences::BeginIfNeeded() {
  if (inTransaction_) return true;
  // BEGIN IMMEDIATE takes the write lock at once, so another writer is met here and not halfway
  // through a group of writes.
  const int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (rc != SQLITE_DONE) {
    NoteFailure("starting a write", "");
    return false;
  }
  inTransaction_ = true;
  return true;
}

// The statement is reset whether or not the step worked, so it can be used again, and its bindings
// are cleared because they point into memory that SQLite does not own.
bool Preferences::StepWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  NoteFailure(what, key);
  return false;
}

bool Preferences::StepEntry(std::string_view key, const Entry& entry) {
  if (entry.kind == Entry::Kind::DELETED) {
    BindKey(delete_, key);
    return StepWrite(delete_, "deleting", key);
  }
  BindKey(upsert_, key);
  switch (entry.kind) {
    case Entry::Kind::INT:
      sqlite3_bind_int(upsert_, 2, entry.integer);
      break;
    case Entry::Kind::FLOAT:
      sqlite3_bind_double(upsert_, 2, entry.real);
      break;
    default:
      // Only TEXT gets here, as DELETED returned above. The text stays in the journal entry during
      // the step, so binding it without a copy holds, and an empty string is stored as text, not
      // NULL.
      sqlite3_bind_text(upsert_, 2, entry.text.data(), static_cast<int>(entry.text.size()), SQLITE_STATIC);
      break;
  }
  return StepWrite(upsert_, "writing", key);
}

bool Preferences::StepDeletePrefix(std::string_view prefix) {
  BindKey(deletePrefix_, prefix);
  return StepWrite(deletePrefix_, "deleting the keys starting with", prefix);
}

// Order matters: deletions first, entries last. After deleting the prefix "a." and then setting
// "a.x", the journal holds both; the other order would delete the new "a.x". A step that fails has
// already rolled back in NoteFailure(), so the next try starts from nothing.
bool Preferences::Replay() {
  if (!BeginIfNeeded()) return false;
  if (journalClearsAll_ && !StepWrite(deleteAll_, "deleting", "every key")) return false;
  for (const std::string& prefix : journalDeletedPrefixes_)
    if (!StepDeletePrefix(prefix)) return false;
  for (const auto& [key, entry] : journal_)
    if (!StepEntry(key, entry)) return false;
  return true;
}

bool Preferences::Write(std::string_view key, Entry entry) {
  // Writes after a failure wait in the journal: the next Save() replays them all at once.
  const bool replayPending = !inTransaction_ && journalHolds();
  // The test above has to come before this insertion, since the new entry alone would make the
  // journal look as if it held earlier failed writes.
  auto found = journal_.find(key);
  if (found == journal_.end()) found = journal_.emplace(std::string(key), Entry{}).first;
  found->second = std::move(entry);
  if (replayPending) return true;
  if (!BeginIfNeeded()) return false;
  // The entry is read from the journal because the parameter has been moved from.
  return StepEntry(key, found->second);
}

// Null means that the journal says nothing about the key and the file decides. An entry wins over
// a wider deletion because the deletions erase the entries they cover, so one still present was
// written later.
const Preferences::Entry* Preferences::Journaled(std::string_view key) const {
  static const Entry kDeleted{};
  if (auto found = journal_.find(key); found != journal_.end()) return &found->second;
  if (journalClearsAll_) return &kDeleted;
  for (const std::string& prefix : journalDeletedPrefixes_)
    if (key.starts_with(prefix)) return &kDeleted;
  return nullptr;
}

// A returned row must be reset by the caller once it has been read; until then the statement keeps
// its read open. Writes of the open transaction are visible here, as they share the connection.
sqlite3_stmt* Preferences::FindValue(std::string_view key) {
  BindKey(select_, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return select_;
  if (rc != SQLITE_DONE) spdlog::error("preferences: reading '{}' failed ({})", key, sqlite3_errmsg(db_));
  sqlite3_reset(select_);
  return nullptr;
}

void Preferences::WarnOtherKind(std::string_view key, sqlite3_stmt* row, std::string_view wanted) {
  if (warnedKeys_.contains(key)) return;
  warnedKeys_.emplace(key);
  // The type is taken before the text, because asking for text may convert the value in place and
  // leave its type undefined. The row must not be reset before this.
  const int type = sqlite3_column_type(row, 0);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  spdlog::warn("preferences: '{}' holds {} ('{}'), not {}; it reads as the fallback", key, KindName(type),
               std::string_view(text ? text : "").substr(0, 40), wanted);
}

int Preferences::GetInt(std::string_view key, int fallback) {
  if (const Entry* entry = Journaled(key)) return entry->kind == Entry::Kind::INT ? entry->integer : fallback;
  sqlite3_stmt* row = FindValue(key);
  if (!row) return fallback;
  int value = fallback;
  // Read at 64 bits so that a stored 3000000000 arrives whole and fails the range test; a 32-bit
  // read would keep only its low bits and look valid.
  const sqlite3_int64 stored = sqlite3_column_int64(row, 0);
  if (sqlite3_column_type(row, 0) == SQLITE_INTEGER && stored >= std::numeric_limits<int>::min() &&
      stored <= std::numeric_limits<int>::max())
    value = static_cast<int>(stored);
  else
    WarnOtherKind(key, row, "a whole number within 32 bits");
  sqlite3_reset(row);
  return value;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  if (const Entry* entry = Journaled(key)) {
    if (entry->kind == Entry::Kind::FLOAT) return static_cast<float>(entry->real);
    // An integer beyond 24 bits may be rounded: 16777217 reads as 16777216.
    return entry->kind == Entry::Kind::INT ? static_cast<float>(entry->integer) : fallback;
  }
  sqlite3_stmt* row = FindValue(key);
  if (!row) return fallback;
  const int type = sqlite3_column_type(row, 0);
  const bool number = type == SQLITE_FLOAT || type == SQLITE_INTEGER;
  const float value = number ? static_cast<float>(sqlite3_column_double(row, 0)) : fallback;
  if (!number) WarnOtherKind(key, row, "a number");
  sqlite3_reset(row);
  return value;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  if (const Entry* entry = Journaled(key))
    return entry->kind == Entry::Kind::TEXT ? entry->text : std::string(fallback);
  sqlite3_stmt* row = FindValue(key);
  if (!row) return std::string(fallback);
  std::string value(fallback);
  if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The byte count is asked for after the text, so it measures the UTF-8 form, and using it
    // keeps any zero bytes inside the value.
    value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  } else {
    WarnOtherKind(key, row, "text");
  }
  sqlite3_reset(row);
  return value;
}

// The kind does not matter: a key that GetInt() answers with its fallback can still exist here.
bool Preferences::HasKey(std::string_view key) {
  if (const Entry* entry = Journaled(key)) return entry->kind != Entry::Kind::DELETED;
  sqlite3_stmt* row = FindValue(key);
  if (!row) return false;
  sqlite3_reset(row);
  return true;
}

bool Preferences::SetInt(std::string_view key, int value) {
  return Write(key, {Entry::Kind::INT, value, 0, {}});
}

bool Preferences::SetFloat(std::string_view key, float value) {
  // Widening to double is exact, so GetFloat() gives back the very same float.
  return Write(key, {Entry::Kind::FLOAT, 0, static_cast<double>(value), {}});
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
  return Write(key, {Entry::Kind::TEXT, 0, 0, std::string(value)});
}

// The deletion is stored as an entry of its own, so that reads stop seeing the saved row and a
// replay removes it again. Deleting a key that does not exist succeeds.
bool Preferences::DeleteKey(std::string_view key) {
  return Write(key, {Entry::Kind::DELETED, 0, 0, {}});
}

bool Preferences::DeleteKeysStartingWith(std::string_view prefix) {
  const bool replayPending = !inTransaction_ && journalHolds();
  // Pending entries under the prefix are dropped, or a replay would write them back after the
  // deletion. An empty prefix matches every key, here and in the SQL.
  std::erase_if(journal_, [prefix](const auto& entry) { return entry.first.starts_with(prefix); });
  journalDeletedPrefixes_.emplace_back(prefix);
  if (replayPending) return true;
  if (!BeginIfNeeded()) return false;
  return StepDeletePrefix(prefix);
}

// Everything noted earlier is covered by the full deletion, so the journal shrinks to one flag.
// Later writes are added on top and replayed after it.
bool Preferences::DeleteAll() {
  const bool replayPending = !inTransaction_ && journalHolds();
  journal_.clear();
  journalDeletedPrefixes_.clear();
  journalClearsAll_ = true;
  if (replayPending) return true;
  if (!BeginIfNeeded()) return false;
  return StepWrite(deleteAll_, "deleting", "every key");
}

bool Preferences::Save() {
  if (!hasUnsavedWrites()) return true;
  // With a transaction open the writes are already in it and only the commit is left; after a
  // failure they are first written again from the journal.
  if (!inTransaction_ && !Replay()) return false;
  const int rc = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (rc != SQLITE_DONE) {
    NoteFailure("saving the pending writes", "");
    return false;
  }
  inTransaction_ = false;
  // The journal is emptied only after the commit has succeeded. Any earlier, a failed commit would
  // leave nothing to replay.
  journal_.clear();
  journalClearsAll_ = false;
  journalDeletedPrefixes_.clear();
  ++commits_;
  if (failing_) {
    spdlog::info("preferences: saved again after {} failed attempts; nothing was lost", failures_);
    failing_ = false;
    failures_ = 0;
  }
  // Called last, when the flags and the journal are settled, so an observer that asks finds no
  // unsaved writes and the new commit counted.
  if (commitObserver_) commitObserver_();
  return true;
}

}  // namespace engine
