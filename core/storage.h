// Storage: the only way the game reads and writes persistent values, on the engine's SQLite
// preferences. Static by design: every Part reaches it without a reference.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace vok {

// Contract:
// - A key never written reads as 0, false or "". Booleans are stored as 1 and 0.
// - Writes are durable at the next Save(); callers save after a group of writes that matters.
// - Before Bind() (or after Bind(nullptr)) reads give their fallbacks and writes are dropped with
//   one log line, so a scene without a store still runs.
class Storage {
 public:
  // The store every call goes to; not owned. The scene builder binds the engine's preferences.
  static void Bind(engine::Preferences* preferences);
  [[nodiscard]] static engine::Preferences* Bound() { return preferences_; }

  [[nodiscard]] static int GetInt(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void IncreaseInt(std::string_view key, int value);
  static void DecreaseInt(std::string_view key, int value);
  // True only when the stored integer is exactly 1.
  [[nodiscard]] static bool GetBool(std::string_view key);
  static void SetBool(std::string_view key, bool value);
  [[nodiscard]] static std::string GetString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
  [[nodiscard]] static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Every key starting with `prefix` ("map_data_"), in one statement.
  static void DeleteKeysStartingWith(std::string_view prefix);
  static void Clear();
  // Commits, unless a Transaction is open: then the commit waits for the outermost one's end.
  static void Save();

  // Writes that belong together (a completed level: its gems, its level, the counters it moves)
  // commit together: no Save() made while one is open commits, and its end saves. A kill at any
  // moment then leaves either all of them or none.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };

  // True from a save that failed (a full disk) until one succeeds; the values stay in memory
  // and every later Save() tries again.
  [[nodiscard]] static bool saveFailing();
  // Runs once, at the first save that fails after it is set, so the player is told once. Bind()
  // drops it.
  static void OnFirstSaveFailure(std::function<void()> notice);

  // "rate" reads 1 when missing; "lastRate" reads 0.
  static void setRateStatus(int status);
  [[nodiscard]] static int getRateStatus();
  static void setLastRate(int value);
  [[nodiscard]] static int getLastRate();

 private:
  static engine::Preferences* Store(std::string_view what);
  static inline engine::Preferences* preferences_ = nullptr;
  static inline int openTransactions_ = 0;
  static inline std::function<void()> saveFailureNotice_;
};

}  // namespace vok
