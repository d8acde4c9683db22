// Storage on engine::Preferences. Integer arithmetic wraps like the 32-bit values it stores.
#include "core/storage.h"

#include <spdlog/spdlog.h>

#include <cstdint>

#include "engine/io/preferences.h"

namespace vok {

namespace {
// Cleared by Bind(), so each newly bound state can log its own single warning. Reads never touch
// it, because they test preferences_ directly.
bool warnedUnbound = false;

// Callers add in 64 bits, where two ints cannot overflow, and the cast through uint32 keeps the
// low 32 bits: 2147483647 + 1 comes back as -2147483648.
int Wrap(std::int64_t value) {
  return static_cast<int>(static_cast<std::uint32_t>(value));
}
}  // namespace

void Storage::Bind(engine::Preferences* preferences) {
  preferences_ = preferences;
  warnedUnbound = false;
  saveFailureNotice_ = nullptr;  // it told of the store bound before
}

// Write path only: returns null when nothing is bound, so callers test the result before using it.
// `what` serves only the log line.
engine::Preferences* Storage::Store(std::string_view what) {
  if (!preferences_ && !warnedUnbound) {
    spdlog::warn("Storage: no preferences bound; '{}' is not stored (further writes dropped silently)", what);
    warnedUnbound = true;
  }
  return preferences_;
}

int Storage::GetInt(std::string_view key) {
  return preferences_ ? preferences_->GetInt(key, 0) : 0;
}

void Storage::SetInt(std::string_view key, int value) {
  if (auto* p = Store(key)) p->SetInt(key, value);
}

// A missing key counts from 0, so increasing it by 5 stores 5.
void Storage::IncreaseInt(std::string_view key, int value) {
  SetInt(key, Wrap(std::int64_t{GetInt(key)} + value));
}

void Storage::DecreaseInt(std::string_view key, int value) {
  SetInt(key, Wrap(std::int64_t{GetInt(key)} - value));
}

bool Storage::GetBool(std::string_view key) {
  return GetInt(key) == 1;
}

void Storage::SetBool(std::string_view key, bool value) {
  SetInt(key, value ? 1 : 0);
}

std::string Storage::GetString(std::string_view key) {
  return preferences_ ? preferences_->GetString(key, {}) : std::string{};
}

void Storage::SetString(std::string_view key, std::string_view value) {
  if (auto* p = Store(key)) p->SetString(key, value);
}

bool Storage::HasKey(std::string_view key) {
  return preferences_ && preferences_->HasKey(key);
}

void Storage::DeleteKey(std::string_view key) {
  if (auto* p = Store(key)) p->DeleteKey(key);
}

void Storage::DeleteKeysStartingWith(std::string_view prefix) {
  if (auto* p = Store(prefix)) p->DeleteKeysStartingWith(prefix);
}

void Storage::Clear() {
  if (auto* p = Store("(all keys)")) p->DeleteAll();
}

void Storage::Save() {
  // Skipping is enough here, since the outermost Transaction calls Save() again as it ends.
  if (openTransactions_ > 0) return;
  auto* p = Store("(save)");
  // An unbound store and a successful commit both leave here with the notice still armed.
  if (!p || p->Save()) return;
  // The member is emptied before the call, so a notice that itself calls Save() cannot run twice,
  // and one that registers a successor keeps it.
  if (auto notice = std::move(saveFailureNotice_)) {
    saveFailureNotice_ = nullptr;
    notice();
  }
}

Storage::Transaction::Transaction() {
  ++openTransactions_;
}

Storage::Transaction::~Transaction() {
  // The count must drop before Save() tests it. With two nested transactions the inner end goes
  // from 2 to 1 and commits nothing; the outer end reaches 0 and saves.
  if (--openTransactions_ == 0) Save();
}

bool Storage::saveFailing() {
  return preferences_ && preferences_->saveFailing();
}

void Storage::OnFirstSaveFailure(std::function<void()> notice) {
  saveFailureNotice_ = std::move(notice);
}

void Storage::setRateStatus(int status) {
  SetInt("rate", status);
}

int Storage::getRateStatus() {
  // GetInt() alone gives 0 for a missing key, which would look the same as a stored 0, hence the
  // HasKey() test.
  return HasKey("rate") ? GetInt("rate") : 1;
}

void Storage::setLastRate(int value) {
  SetInt("lastRate", value);
}

int Storage::getLastRate() {
  return GetInt("lastRate");
}

}  // namespace vok
