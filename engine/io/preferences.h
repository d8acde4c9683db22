// Preferences: the player's stored int, float and text values by key, in one SQLite file
// (`prefs.sqlite3`, table `prefs(key TEXT PRIMARY KEY, value)`) that the sqlite3 shell can read.
// Writes stay in an open transaction until Save() commits them, so "saved" means on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Contract:
// - A missing key reads as the fallback (0, 0.0f or "" by default). A key holding another kind of
//   value also reads as the fallback, logged once per key (GetFloat accepts a stored integer;
//   GetInt rejects a stored float, text, or a number outside 32 bits).
// - Set*/DeleteKey/DeleteAll begin a transaction on first use; Save() commits it. Until then a
//   second connection (another process, the sqlite3 shell) sees the old values, and a crash or a
//   kill loses only the unsaved writes, never a saved one.
// - Destroying the object rolls back unsaved writes (as a crash would) with a log line: the game
//   saves explicitly after every group of writes that matters.
// - The file uses write-ahead logging with synchronous=FULL: a commit survives power loss too.
// - A write or save that fails (disk full, file locked by another process) returns false and
//   loses nothing: every write since the last good save is kept in memory, reads see it, and the
//   next Save() writes it all again. The first failure of a run of them is logged, and the save
//   that ends it; `saveFailing()` tells the game so it can say so. The values already saved stay
//   as they were.
// - Main thread only.
class Preferences {
 public:
  // Opens or creates the file. A file that is not a database, fails `PRAGMA quick_check` or
  // holds a `prefs` table of another shape is moved aside as `<path>.corrupt-<YYYYMMDD-HHMMSS>` (with its
  // -wal) and a fresh one started. Null with a reason in `error` when the file cannot be opened for writing
  // (unwritable folder).
  [[nodiscard]] static std::unique_ptr<Preferences> Open(const std::string& path, std::string* error);
  // A private in-memory store (tools, tests, headless runs without a data folder).
  [[nodiscard]] static std::unique_ptr<Preferences> OpenInMemory();

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences();

  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0);
  [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f);
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {});
  [[nodiscard]] bool HasKey(std::string_view key);

  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  // Every key that starts with `prefix`, in one statement however many there are.
  bool DeleteKeysStartingWith(std::string_view prefix);
  bool DeleteAll();

  // Commits every pending write. True when there was nothing to save, too.
  bool Save();
  [[nodiscard]] bool hasUnsavedWrites() const {
    return inTransaction_ || !journal_.empty() || journalClearsAll_;
  }
  // True from a failed write or save until a save succeeds.
  [[nodiscard]] bool saveFailing() const { return failing_; }
  // Saves that committed something, since opening.
  [[nodiscard]] int commits() const { return commits_; }
  // Runs after every commit, once it is durable (tests and tools check what each commit left).
  void SetCommitObserver(std::function<void()> observer) { commitObserver_ = std::move(observer); }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  Preferences(sqlite3* db, std::string path);
  bool Prepare(std::string* error);
  bool BeginIfNeeded();
  bool StepWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  // The value row of `key`, stepped and ready to read, or null (the statement is then reset).
  sqlite3_stmt* FindValue(std::string_view key);
  void NoteFailure(std::string_view what, std::string_view key);
  // Logs, once per key, a stored value of another kind than the reader asked for.
  void WarnOtherKind(std::string_view key, sqlite3_stmt* row, std::string_view wanted);
  // Writes the journal into a fresh transaction after SQLite rolled the last one back.
  bool Replay();

  // A write since the last good save, as it will stand in the file.
  struct Entry {
    enum class Kind { INT, FLOAT, TEXT, DELETED };
    Kind kind = Kind::DELETED;
    int integer = 0;
    double real = 0;
    std::string text;
  };
  [[nodiscard]] const Entry* Journaled(std::string_view key) const;
  bool Write(std::string_view key, Entry entry);
  bool StepEntry(std::string_view key, const Entry& entry);
  bool StepDeletePrefix(std::string_view prefix);

  sqlite3* db_ = nullptr;
  std::string path_;
  bool inTransaction_ = false;
  // The journal mirrors the open transaction, so a rollback forced on it (disk full) loses nothing.
  std::map<std::string, Entry, std::less<>> journal_;
  bool journalClearsAll_ = false;
  std::vector<std::string> journalDeletedPrefixes_;  // replayed before the entries
  [[nodiscard]] bool journalHolds() const {
    return !journal_.empty() || journalClearsAll_ || !journalDeletedPrefixes_.empty();
  }
  bool failing_ = false;
  int failures_ = 0;
  int commits_ = 0;
  std::function<void()> commitObserver_;
  std::set<std::string, std::less<>> warnedKeys_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* deletePrefix_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace engine
