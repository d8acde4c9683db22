// The gift schedule over its steps, the walk a new player sees, and the clamp of stored
// countdowns that cannot be, on a real preferences file.
#include "rewards/present_schedule.h"

#include <gtest/gtest.h>

#include "core/storage.h"
#include "core/times.h"
#include "tests/support/clocked_preferences.h"

namespace vok::testing {
namespace {

using application::rewards::PresentSchedule;

// Each test writes the three stored numbers, calls the schedule and reads back both the storage
// and GetTime(), which comes to the stored start plus the stored interval. The clock is the
// fixture's `now`, which a test moves by assigning to it, and prefs.Reopen() stands in for a
// restart, so a value read after it must have reached the file.
class GiftSchedule : public testsupport::ClockedPreferences {
 protected:
  GiftSchedule() : ClockedPreferences("gift-schedule") {}
  // Saves at once, so that a key the tested call leaves alone is still there after Reopen().
  void Store(int index, int current, int elapsed) {
    Storage::SetInt(PresentSchedule::kIndexKey, index);
    Storage::SetInt(PresentSchedule::kCurrentKey, current);
    Storage::SetInt(PresentSchedule::kElapsedKey, elapsed);
    Storage::Save();
  }
  static int Stored(std::string_view key) { return Storage::GetInt(key); }
};

TEST_F(GiftSchedule, EachStepStartsItsIntervalAndStoresTheNextStep) {
  const struct {
    int index;
    int minutes;
    int next;
  } cases[] = {
      {0, 5, 1},
      {1, 15, 2},
      {2, 30, 3},
      {3, 60, 4},
      {4, 15, 5},
      {5, 45, 6},
      {6, 60, 1},
      // Any other value: due at once, the step left as it is.
      {7, 0, 7},
      {-1, 0, -1},
      {99, 0, 99},
  };
  // Start and interval are stored as 0, so the values read back can only come from ChangeTime().
  // Step 4, for example, stores 15 * 60 = 900 seconds and next step 5, and the gift is due at kNow
  // + 900. Step 6 goes back to 1, not 0, so the 5-minute step comes once.
  for (const auto& c : cases) {
    Store(c.index, 0, 0);
    PresentSchedule::ChangeTime();
    prefs.Reopen();  // what the next start reads
    EXPECT_EQ(Stored(PresentSchedule::kCurrentKey), kNow) << "step " << c.index;
    EXPECT_EQ(Stored(PresentSchedule::kElapsedKey), c.minutes * 60) << "step " << c.index;
    EXPECT_EQ(Stored(PresentSchedule::kIndexKey), c.next) << "step " << c.index;
    EXPECT_EQ(PresentSchedule::GetTime(), kNow + c.minutes * 60) << "step " << c.index;
  }
}

// The steps behind the expected minutes are 0 to 6, then 1, 2, 3.
TEST_F(GiftSchedule, ANewPlayerWalksThroughTheScheduleAndRepeatsFromTheSecondStep) {
  const int expected[] = {5, 15, 30, 60, 15, 45, 60, 15, 30, 60};
  EXPECT_LE(PresentSchedule::GetTime(), 0) << "never started";
  for (int minutes : expected) {
    PresentSchedule::ChangeTime();
    EXPECT_EQ(PresentSchedule::GetTime() - now, minutes * 60);
    // The next interval counts from the moment the gift is taken, not from the old due time, so
    // this late second moves the later gifts too.
    now = PresentSchedule::GetTime() + 1;  // the player takes each gift as soon as it is due
  }
}

TEST_F(GiftSchedule, ACountdownThatCannotBeIsClampedToOneIntervalFromNow) {
  // An hour is the longest step in the schedule, so no valid wait can be longer.
  const int hour = Times::Hours(1);
  const struct {
    const char* name;
    int current, elapsed;
    bool clamped;
    int due;  // from now
  } cases[] = {
      {"running normally", kNow - 100, 900, false, 800},
      {"due while the game was closed", kNow - 5000, 300, false, -4700},
      {"never started", 0, 0, false, -kNow},
      {"started in the future (clock moved back)", kNow + 10 * 86400, 900, true, 900},
      {"started before 1970", -5000, 300, true, 300},
      {"an interval longer than any step", kNow - 10, 50 * 86400, true, hour - 10},
      {"a negative interval", kNow - 10, -400, true, -10},
  };
  // Clamp() mends only the part that is out of range. An interval of 50 days is cut to 3600 but
  // keeps its start 10 seconds ago, which leaves 3590; -400 becomes 0, due 10 seconds ago. A start
  // in the future or before 1970 moves to now and keeps its interval.
  for (const auto& c : cases) {
    Store(1, c.current, c.elapsed);
    EXPECT_EQ(PresentSchedule::Clamp(), c.clamped) << c.name;
    EXPECT_EQ(PresentSchedule::GetTime() - now, c.due) << c.name;
    EXPECT_LE(PresentSchedule::GetTime() - now, hour) << c.name;
    prefs.Reopen();
    EXPECT_EQ(PresentSchedule::GetTime() - now, c.due) << c.name << ": the clamp is saved";
    EXPECT_EQ(Stored(PresentSchedule::kIndexKey), 1) << c.name << ": the step is kept";
  }
}

}  // namespace
}  // namespace vok::testing
