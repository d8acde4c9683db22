// The promotion's day index over the gaps a player leaves between offers, and stored values that
// cannot be, on a real preferences file.
#include "screens/promotion_day.h"

#include <gtest/gtest.h>

#include "core/storage.h"
#include "core/times.h"
#include "tests/support/clocked_preferences.h"

namespace vok::testing {
namespace {

using application::misc::PromotionDay;

// The tests set the stored day and the stamp of the last offer, then check what Advance() shows
// and stores, and what Due() and NextTime() make of the stamp. Times are relative to the fixture's
// `now`, which the walk through the week moves on by hand.
class PromotionDays : public testsupport::ClockedPreferences {
 protected:
  PromotionDays() : ClockedPreferences("promotion-days") {}
  void Store(int index, int hoursAgo) {
    Storage::SetInt(PromotionDay::kIndexKey, index);
    Storage::SetInt(PromotionDay::kTimeKey, now - Times::Hours(hoursAgo));
    Storage::Save();
  }
  static int Stored(std::string_view key) { return Storage::GetInt(key); }
};

TEST_F(PromotionDays, ANewDayAdvancesTheIndexAndALongGapStartsOver) {
  const struct {
    const char* name;
    int stored, hoursAgo;
    // The day shown and the day stored differ at the wrap: after day 7 the offer shows day 1 but
    // stores 0, so the next one shows day 1 again and stores 1. A gap of 50 hours shows day 1 and
    // stores 1 directly.
    int shown;  // 0: no new day
    int storedAfter;
  } cases[] = {
      {"the next day", 2, 30, 3, 3},   {"stored 6 after 30 hours", 6, 30, 7, 7},
      {"after day 7", 7, 30, 1, 0},    {"after the wrap", 0, 30, 1, 1},
      {"50 hours later", 6, 50, 1, 1}, {"50 hours later, from day 3", 3, 50, 1, 1},
      {"a stored 99", 99, 30, 1, 0},   {"a negative index", -5, 30, 1, 1},
      {"the same day", 3, 20, 0, 3},
  };
  for (const auto& c : cases) {
    Store(c.stored, c.hoursAgo);
    // Kept because a call on the same day returns 0 and must leave the stamp as it was; a new day
    // sets it to now.
    const int before = Stored(PromotionDay::kTimeKey);
    EXPECT_EQ(PromotionDay::Advance(), c.shown) << c.name;
    prefs.Reopen();  // what the next start reads
    EXPECT_EQ(Stored(PromotionDay::kIndexKey), c.storedAfter) << c.name;
    EXPECT_EQ(Stored(PromotionDay::kTimeKey), c.shown ? now : before) << c.name;
    EXPECT_FALSE(PromotionDay::Due()) << c.name << ": one offer a day";
  }
}

// Gaps of 25 hours are over a day but too short to start the week over. The stored index goes 5,
// 6, 7, 0, 1, 2.
TEST_F(PromotionDays, DailyOffersWalkTheWeekThenShowDayOneTwice) {
  Store(5, 25);
  const int expected[] = {6, 7, 1, 1, 2};
  for (int day : expected) {
    EXPECT_EQ(PromotionDay::Advance(), day);
    // Advance() has just stamped the old `now`, so the step makes the next call a new day.
    now += Times::Hours(25);
  }
}

// The comparison is strict: at exactly 86400 seconds the countdown reads 0 and the offer is not
// yet due. A fresh install after 59 seconds has a stamp 86399 seconds old, one second short; after
// 61 seconds it is 86401 seconds old and due.
TEST_F(PromotionDays, TheOfferIsDueJustOverADayAfterItsStamp) {
  // A fresh install stamps a minute past a day ago.
  const struct {
    const char* name;
    int stampFromNow;
    bool due;
    int nextFromNow;  // the countdown's end
  } cases[] = {
      {"a fresh install, 59 s in", 60 - 86400 - 59, false, 1},
      {"a fresh install, 61 s in", 60 - 86400 - 61, true, -1},
      {"exactly a day", -86400, false, 0},
      {"a stamp in the future is put back to now", 10 * 86400, false, 86400},
  };
  for (const auto& c : cases) {
    Storage::SetInt(PromotionDay::kTimeKey, now + c.stampFromNow);
    EXPECT_EQ(PromotionDay::Due(), c.due) << c.name;
    EXPECT_EQ(PromotionDay::NextTime() - now, c.nextFromNow) << c.name;
  }
}

}  // namespace
}  // namespace vok::testing
