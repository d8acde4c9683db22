/*
 * Keeps the timed gift's countdown as a start stamp, a length and a step index in storage.
 * ChangeTime writes all three from the table, GetTime adds the first two, and Clamp repairs them
 * against the present clock. PresentButton calls Clamp before it trusts the due time.
 */
#include "rewards/present_schedule.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "core/storage.h"
#include "core/times.h"

namespace vok::application::rewards {

namespace {

// Each row names its successor: step 0 runs 5 minutes and stores 1, while step 6 runs an hour and
// also stores 1, so the 5-minute step never recurs.
constexpr std::array<PresentStep, PresentSchedule::kSteps> kSchedule{{
    {Times::Minutes(5), 1},
    {Times::Minutes(15), 2},
    {Times::Minutes(30), 3},
    {Times::Minutes(60), 4},
    {Times::Minutes(15), 5},
    {Times::Minutes(45), 6},
    {Times::Minutes(60), PresentSchedule::kRepeatFrom},
}};

}  // namespace

PresentStep PresentSchedule::Step(int index) {
  if (index < 0 || index >= kSteps) return {0, index};
  return kSchedule[static_cast<std::size_t>(index)];
}

int PresentSchedule::LongestInterval() {
  return std::max_element(kSchedule.begin(), kSchedule.end(),
                          [](const PresentStep& a, const PresentStep& b) { return a.interval < b.interval; })
      ->interval;
}

int PresentSchedule::GetTime() {
  return Storage::GetInt(kCurrentKey) + Storage::GetInt(kElapsedKey);
}

void PresentSchedule::ChangeTime() {
  const int index = Storage::GetInt(kIndexKey);
  const PresentStep step = Step(index);
  if (step.interval == 0)
    spdlog::warn("Timed gift: stored step {} is outside the schedule; the gift is due at once", index);
  Storage::SetInt(kCurrentKey, Times::Now());
  Storage::SetInt(kElapsedKey, step.interval);
  Storage::SetInt(kIndexKey, step.next);
  Storage::Save();
}

bool PresentSchedule::Clamp() {
  const int now = Times::Now();
  const int current = Storage::GetInt(kCurrentKey);
  const int elapsed = Storage::GetInt(kElapsedKey);
  if (current == 0 && elapsed == 0) return false;  // never started
  // A stored length of 9000 s is cut to the longest step, 3600 s.
  const int length = std::clamp(elapsed, 0, LongestInterval());
  // A past start is kept, so a gift already due stays due; a future one restarts the countdown
  // from now.
  const int start = (current < 0 || current > now) ? now : current;
  if (start == current && length == elapsed) return false;
  spdlog::warn("Timed gift: stored countdown ({} + {} s) is not possible at {}; it now ends {} s from now",
               current, elapsed, now, start + length - now);
  Storage::SetInt(kCurrentKey, start);
  Storage::SetInt(kElapsedKey, length);
  Storage::Save();
  return true;
}

}  // namespace vok::application::rewards
