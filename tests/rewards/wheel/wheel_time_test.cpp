// The wheel's cool-down stamp on a real preferences file: when a free spin is due, the hour a
// spin starts, and stamps that cannot be (a clock moved back, an edited save) put right.
#include "rewards/wheel_time.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/storage.h"
#include "core/times.h"
#include "tests/support/clocked_preferences.h"
#include "tests/support/log_capture.h"

namespace vok::testing {
namespace {

using application::rewards::WheelTime;

// Stores wheel stamps through Storage, saves them, then reopens the preferences and reads them
// back. A stamp is the second at which the next spin is free. The first test writes one with
// Restart and moves `now` around it; the second plants stamps and has Clamp hold them between 0
// and kNow + 3600.
class WheelCooldown : public testsupport::ClockedPreferences {
 protected:
  WheelCooldown() : ClockedPreferences("wheel-time") {}
};

TEST_F(WheelCooldown, ANewPlayerHasAFreeSpinAndASpinWaitsExactlyAnHour) {
  EXPECT_TRUE(WheelTime::IsFree()) << "no stamp reads 0";
  WheelTime::Restart();
  Storage::Save();
  prefs.Reopen();
  EXPECT_EQ(WheelTime::Get(), kNow + 3600);
  const struct {
    int after;
    bool free;
  } cases[] = {{0, false}, {3599, false}, {3600, true}, {3601, true}};
  for (const auto& c : cases) {
    now = kNow + c.after;
    EXPECT_EQ(WheelTime::IsFree(), c.free) << c.after << " s after the spin";
    // Left is not cut off at zero: one second past the hour it is -1, and the spin is free from 0
    // downwards.
    EXPECT_EQ(WheelTime::Left(), 3600 - c.after);
  }
}

TEST_F(WheelCooldown, ImpossibleStampsArePutBackAndSavedAndPossibleOnesAreLeftAlone) {
  const struct {
    const char* what;
    int stored;
    int expected;
  } cases[] = {
      {"absent", 0, 0},
      {"long past", 5, 5},
      {"an hour ahead", kNow + 3600, kNow + 3600},
      {"a minute ago", kNow - 60, kNow - 60},
      {"one second too far", kNow + 3601, kNow + 3600},
      {"a clock moved back a year", kNow + 365 * 86400, kNow + 3600},
      {"the largest stamp", INT_MAX, kNow + 3600},
      {"negative", -5, 0},
      {"the smallest stamp", INT_MIN, 0},
  };
  for (const auto& c : cases) {
    Storage::SetInt(WheelTime::kTimeKey, c.stored);
    Storage::Save();
    // A new capture for each case, so a line logged for an earlier stamp cannot answer for this
    // one.
    const testsupport::LogCapture log;
    EXPECT_EQ(WheelTime::Clamp(), c.stored != c.expected) << c.what;
    EXPECT_EQ(log.Contains("\"wheel.time\""), c.stored != c.expected) << c.what;
    // No Save stands between Clamp and this reopening, so the value read next shows that Clamp
    // saved its own correction.
    prefs.Reopen();
    EXPECT_EQ(WheelTime::Get(), c.expected) << c.what << ": saved";
    EXPECT_LE(WheelTime::Left(), WheelTime::kCooldown) << c.what;
  }
}

}  // namespace
}  // namespace vok::testing
