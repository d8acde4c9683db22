/*
 * Derives everything from one stored stamp in seconds: Left subtracts the clock from it, and Clamp
 * relies on Left to spot a stamp too far ahead.
 */
#include "rewards/wheel_time.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>

#include "core/storage.h"

namespace vok::application::rewards {

int WheelTime::Get() {
  return Storage::GetInt(kTimeKey);
}

int WheelTime::Left() {
  // Wide, so an edited stamp near the ends of the range cannot wrap round.
  const long long left = static_cast<long long>(Get()) - Times::Now();
  return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

void WheelTime::Restart() {
  Storage::SetInt(kTimeKey, Times::Now() + kCooldown);
}

bool WheelTime::Clamp() {
  const int stored = Get();
  const int now = Times::Now();
  int fixed = stored;
  if (stored < 0) fixed = 0;
  // With now at 1000, a stamp of 9000 leaves 8000, more than 3600, so it becomes 4600. A fresh
  // Restart leaves exactly 3600 and is kept.
  if (Left() > kCooldown) fixed = now + kCooldown;
  if (fixed == stored) return false;
  spdlog::warn(
      "Lucky wheel: stored \"wheel.time\" {} is not possible at {}; the next free spin is now {} s away",
      stored, now, fixed == 0 ? 0 : fixed - now);
  Storage::SetInt(kTimeKey, fixed);
  Storage::Save();
  return true;
}

}  // namespace vok::application::rewards
