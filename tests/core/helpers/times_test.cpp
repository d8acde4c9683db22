// Times with a fixed clock: the strict "elapsed" boundaries, the countdown parts and the
// two-digit labels.
#include "core/times.h"

#include <gtest/gtest.h>

#include "core/storage.h"
#include "engine/io/preferences.h"

namespace {

// Replaces the clock with a variable and checks time arithmetic on both sides of each boundary.
// The clock function reads now_ on every call, so a test moves time by assigning to it. Stamps go
// through Storage into preferences held in memory. Clock and storage are both shared by the whole
// program, so TearDown resets them before the fixture they refer to is gone.
class FixedClock : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = engine::Preferences::OpenInMemory();
    vok::Storage::Bind(prefs_.get());
    vok::Times::SetClock([this] { return now_; });
  }
  void TearDown() override {
    vok::Times::SetClock({});
    vok::Storage::Bind(nullptr);
  }
  int now_ = 1'700'000'000;
  std::unique_ptr<engine::Preferences> prefs_;
};

TEST_F(FixedClock, ElapsedSinceIsStrictlyGreater) {
  vok::Storage::SetInt("stamp", now_);
  const struct {
    int offset;
    bool hours24, minutes10, seconds5, days1;
  } cases[] = {
      {5, false, false, false, false}, {6, false, false, true, false},    {600, false, false, true, false},
      {601, false, true, true, false}, {86400, false, true, true, false}, {86401, true, true, true, true},
  };
  // Keeps the original time, because the loop overwrites now_ and each offset must count from the
  // stored stamp.
  const int stamp = now_;
  // Exactly the limit is not yet elapsed: ten minutes are 600 seconds, so 600 gives false and 601
  // true. A day turns at 86,401 in the same way.
  for (const auto& c : cases) {
    now_ = stamp + c.offset;
    EXPECT_EQ(vok::Times::HoursElapsedSince("stamp", 24), c.hours24) << c.offset;
    EXPECT_EQ(vok::Times::MinutesElapsedSince("stamp", 10), c.minutes10) << c.offset;
    EXPECT_EQ(vok::Times::SecondsElapsedSince("stamp", 5), c.seconds5) << c.offset;
    EXPECT_EQ(vok::Times::DaysElapsedSince("stamp", 1), c.days1) << c.offset;
  }
}

TEST_F(FixedClock, MissingStampCountsAsLongElapsed) {
  // A missing stamp reads as 0, which puts it about 19,675 days before the fixed time, far more
  // than 365.
  EXPECT_TRUE(vok::Times::DaysElapsedSince("never.stamped", 365));
  EXPECT_FALSE(vok::Times::DaysWithinSince("never.stamped", 7));
}

TEST_F(FixedClock, DaysWithinSinceIsStrictlyLess) {
  // One second short of seven days, 604,799 seconds, still counts as within; 604,800 does not. At
  // exactly the limit neither "within" nor "elapsed" holds.
  vok::Storage::SetInt("stamp", now_ - 7 * 86400 + 1);
  EXPECT_TRUE(vok::Times::DaysWithinSince("stamp", 7));
  vok::Storage::SetInt("stamp", now_ - 7 * 86400);
  EXPECT_FALSE(vok::Times::DaysWithinSince("stamp", 7));
}

TEST_F(FixedClock, CountdownSplitsIntoHoursMinutesSeconds) {
  const struct {
    int left, hours, minutes, seconds;
  } cases[] = {{3725, 1, 2, 5}, {59, 0, 0, 59}, {86399, 23, 59, 59}, {0, 0, 0, 0}, {-61, 0, -1, -1}};
  for (const auto& c : cases) {
    const int deadline = now_ + c.left;
    EXPECT_EQ(vok::Times::HoursLeft(deadline), c.hours) << c.left;
    EXPECT_EQ(vok::Times::MinutesLeft(deadline), c.minutes) << c.left;
    EXPECT_EQ(vok::Times::SecondsLeft(deadline), c.seconds) << c.left;
  }
}

TEST(Times, DecorateAddsLeadingZeroBelowTen) {
  EXPECT_EQ(vok::Times::Decorate(5), "05");
  EXPECT_EQ(vok::Times::Decorate(0), "00");
  EXPECT_EQ(vok::Times::Decorate(10), "10");
  EXPECT_EQ(vok::Times::Decorate(123), "123");
  // Only the test "below ten" decides about the zero, so a negative number gets one in front of
  // its sign.
  EXPECT_EQ(vok::Times::Decorate(-3), "0-3");
}

TEST(Times, DeviceClockIsLocalWallClockInWholeSeconds) {
  // An empty function brings the device clock back.
  vok::Times::SetClock({});
  const std::time_t utc = std::time(nullptr);
  std::tm local{};
  localtime_r(&utc, &local);
  // The offset shifts UTC to local time, so one hour east of UTC adds 3600. The two-second margin
  // below covers the moment between the two clock readings.
  const long long expected = static_cast<long long>(utc) + local.tm_gmtoff;
  EXPECT_NEAR(static_cast<double>(vok::Times::Now()), static_cast<double>(expected), 2.0);
}

TEST(Times, DurationsInSeconds) {
  EXPECT_EQ(vok::Times::Minutes(2), 120);
  EXPECT_EQ(vok::Times::Hours(24), 86400);
  EXPECT_EQ(vok::Times::Days(7), 604800);
}

}  // namespace
