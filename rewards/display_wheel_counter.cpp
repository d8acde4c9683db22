/*
 * Shows the time left until the wheel's stored moment as hours, minutes and seconds, and resets
 * the wheel's screen once it has passed. Update reads that moment anew on each call and hands it
 * to Show, which rewrites the text only when the remaining time differs from the last one shown.
 */
#include "rewards/display_wheel_counter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text_node.h"
#include "core/times.h"
#include "rewards/wheel.h"
#include "rewards/wheel_time.h"

namespace vok::application::entities {

int DisplayWheelCounter::GetTime() const {
  return rewards::WheelTime::Get();
}

void DisplayWheelCounter::OnCreate() {
  Entity::OnCreate();
  shown_ = -1;
  Show(GetTime());
}

void DisplayWheelCounter::Update() {
  if (!states.create) return;
  const int t = GetTime();
  const int left = t - Times::Now();
  if (left <= 0) {
    // Not while a spin or this countdown's own slide is under way: the layout is theirs then.
    if (screen && !screen->Busy() && !GetTween("animation")) screen->OnReset();
    return;
  }
  Show(t);
}

void DisplayWheelCounter::Show(int t) {
  const int left = t - Times::Now();
  if (!text || left == shown_) return;
  shown_ = left;
  // OnCreate can call this after the moment has passed; the floor of 0 then shows zeros instead of
  // negative parts.
  text->SetData(std::vector<std::string>{Times::Decorate(std::max(0, Times::HoursLeft(t))),
                                         Times::Decorate(std::max(0, Times::MinutesLeft(t))),
                                         Times::Decorate(std::max(0, Times::SecondsLeft(t)))});
}

}  // namespace vok::application::entities
