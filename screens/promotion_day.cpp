/*
 * Works out from two stored values, the last start time and the day index, whether a new promotion
 * day may begin and which one it is. Advance relies on Due, which first corrects a stamp later
 * than now. Each saves what it changes.
 */
#include "screens/promotion_day.h"

#include <spdlog/spdlog.h>

#include "core/storage.h"
#include "core/times.h"

namespace vok::application::misc {

bool PromotionDay::Due() {
  const int stamp = Storage::GetInt(kTimeKey);
  const int now = Times::Now();
  if (stamp > now) {
    spdlog::warn("Promotion: stored '{}' {} is after now ({}); the next day starts a day from now", kTimeKey,
                 stamp, now);
    Storage::SetInt(kTimeKey, now);
    Storage::Save();
  }
  return Times::HoursElapsedSince(kTimeKey, 24);
}

int PromotionDay::Advance() {
  if (!Due()) return 0;
  // Read before the stamp moves to now, which would erase the gap. After 30 hours the count goes
  // on; after 50 it restarts.
  const bool restart = Times::HoursElapsedSince(kTimeKey, 48);
  Storage::SetInt(kTimeKey, Times::Now());
  int index = 1;
  int stored = 1;
  if (!restart) {
    const int last = Storage::GetInt(kIndexKey);
    index = last + 1;
    stored = index;
    if (index > kDays) {
      index = 1;
      stored = 0;  // day 1 now, and day 1 again next time
    } else if (index < 1) {
      spdlog::warn("Promotion: stored '{}' {} is below 0; this is day 1", kIndexKey, last);
      index = stored = 1;
    }
  }
  Storage::SetInt(kIndexKey, stored);
  Storage::Save();
  return index;
}

int PromotionDay::NextTime() {
  return Storage::GetInt(kTimeKey) + Times::Hours(24);
}

}  // namespace vok::application::misc
