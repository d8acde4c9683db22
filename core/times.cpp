// Times: the local wall clock and the countdown arithmetic. Differences are taken in 64 bits so
// that a stamp far in the past or a hostile stored value cannot overflow the comparison.
#include "core/times.h"

#include <ctime>

#include "core/storage.h"

namespace vok {

int Times::DeviceNow() {
  const std::time_t utc = std::time(nullptr);
  std::tm local{};
  localtime_r(&utc, &local);
  // Seconds since the epoch as the local wall clock reads them.
  const long long localSeconds = static_cast<long long>(utc) + local.tm_gmtoff;
  return static_cast<int>(localSeconds);
}

int Times::Now() {
  return clock_ ? clock_() : DeviceNow();
}

void Times::SetClock(Clock clock) {
  clock_ = std::move(clock);
}

long long Times::SinceStamp(std::string_view key) {
  return static_cast<long long>(Now()) - Storage::GetInt(key);
}

bool Times::SecondsElapsedSince(std::string_view key, int n) {
  return SinceStamp(key) > n;
}
bool Times::MinutesElapsedSince(std::string_view key, int n) {
  return SinceStamp(key) > 60LL * n;
}
bool Times::HoursElapsedSince(std::string_view key, int n) {
  return SinceStamp(key) > 3600LL * n;
}
bool Times::DaysElapsedSince(std::string_view key, int n) {
  return SinceStamp(key) > 86400LL * n;
}
bool Times::DaysWithinSince(std::string_view key, int n) {
  return SinceStamp(key) < 86400LL * n;
}

namespace {
long long Until(int t) {
  return static_cast<long long>(t) - Times::Now();
}
}  // namespace

int Times::HoursLeft(int t) {
  return static_cast<int>(Until(t) / 3600);
}

int Times::MinutesLeft(int t) {
  const long long d = Until(t);
  return static_cast<int>((d - 3600 * (d / 3600)) / 60);
}

int Times::SecondsLeft(int t) {
  const long long d = Until(t);
  const long long afterHours = d - 3600 * (d / 3600);
  return static_cast<int>(afterHours - 60 * (afterHours / 60));
}

std::string Times::Decorate(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace vok
