// Times: whole-second time stamps on the device's local wall clock and the countdowns the
// timers of the game measure against stored stamps. The clock is injectable for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vok {

// Stamps are seconds since 1970-01-01 00:00:00 read on the local wall clock (not UTC), cut to a
// signed 32-bit integer. All arithmetic is integer; division truncates toward zero. The
// "ElapsedSince" tests are strictly greater-than, and a missing key reads 0, so they are true
// before their stamp is first written.
class Times {
 public:
  using Clock = std::function<int()>;

  [[nodiscard]] static int Now();
  // Replaces the device clock (tests, tools); an empty function restores it.
  static void SetClock(Clock clock);
  // The device clock itself, whatever SetClock says.
  [[nodiscard]] static int DeviceNow();

  [[nodiscard]] static constexpr int Seconds(int n) { return n; }
  [[nodiscard]] static constexpr int Minutes(int n) { return 60 * n; }
  [[nodiscard]] static constexpr int Hours(int n) { return 3600 * n; }
  [[nodiscard]] static constexpr int Days(int n) { return 86400 * n; }

  [[nodiscard]] static bool SecondsElapsedSince(std::string_view key, int n);
  [[nodiscard]] static bool MinutesElapsedSince(std::string_view key, int n);
  [[nodiscard]] static bool HoursElapsedSince(std::string_view key, int n);
  [[nodiscard]] static bool DaysElapsedSince(std::string_view key, int n);
  [[nodiscard]] static bool DaysWithinSince(std::string_view key, int n);

  // Countdown parts towards the absolute deadline stamp t.
  [[nodiscard]] static int HoursLeft(int t);
  [[nodiscard]] static int MinutesLeft(int t);
  [[nodiscard]] static int SecondsLeft(int t);
  // "07", "12"; a negative value also gets the leading "0" ("0-3").
  [[nodiscard]] static std::string Decorate(int value);

 private:
  static long long SinceStamp(std::string_view key);
  static inline Clock clock_;
};

}  // namespace vok
