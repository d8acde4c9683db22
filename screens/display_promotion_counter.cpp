/*
 * Shows the time left until GetTime's moment as hours, minutes and seconds, and asks the screen to
 * close once nothing is left.
 */
#include "screens/display_promotion_counter.h"

#include <string>
#include <vector>

#include "core/text_node.h"
#include "core/times.h"
#include "screens/promotion.h"
#include "screens/promotion_day.h"

namespace vok::application::screens {

int DisplayPromotionCounter::GetTime() const {
  return misc::PromotionDay::NextTime();
}

void DisplayPromotionCounter::Update() {
  if (!screen || !screen->states.create) return;
  const int t = GetTime();
  const int left = t - Times::Now();
  if (left <= 0) return screen->OnClose();
  // The text is rewritten only when the figure changes; shown_ starts at -1, which a positive
  // remainder never equals.
  if (!text || left == shown_) return;
  shown_ = left;
  text->SetData(std::vector<std::string>{Times::Decorate(Times::HoursLeft(t)),
                                         Times::Decorate(Times::MinutesLeft(t)),
                                         Times::Decorate(Times::SecondsLeft(t))});
}

}  // namespace vok::application::screens
