// PromotionDay: the daily promotion's seven-day index. A new day starts when the screen is shown
// more than 24 hours after the last one started; a gap of more than 48 hours starts over.
#pragma once

#include <string_view>

namespace vok::application::misc {

class PromotionDay {
 public:
  static constexpr std::string_view kTimeKey = "promotion.time";
  static constexpr std::string_view kIndexKey = "promotion.index";
  static constexpr int kDays = 7;

  // Whether the screen is due: more than 24 hours since the last day started. A stamp after now
  // (a clock moved back, an edited save) is put back to now first (logged, saved), so the
  // offer is never further away than one day.
  [[nodiscard]] static bool Due();
  // On show: when a new day is due, starts it (saved) and returns its index, 1 to 7; otherwise 0.
  // After day 7 the stored index is 0, so day 1 follows.
  [[nodiscard]] static int Advance();
  // When the next day is due: the last start + 24 hours.
  [[nodiscard]] static int NextTime();
};

}  // namespace vok::application::misc
