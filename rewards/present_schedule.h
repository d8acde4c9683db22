// PresentSchedule: the timed gift's intervals and the stored countdown they start. The stamps
// live in storage, so a gift that fell due while the game was closed is due at the next look.
#pragma once

#include <string_view>

namespace vok::application::rewards {

struct PresentStep {
  int interval = 0;  // seconds
  int next = 0;      // the step stored for the interval after this one
};

class PresentSchedule {
 public:
  static constexpr std::string_view kIndexKey = "present.index";
  static constexpr std::string_view kCurrentKey = "present.time.current";
  static constexpr std::string_view kElapsedKey = "present.time.elapsed";
  static constexpr int kSteps = 7;
  // After the last step the schedule goes on from the second.
  static constexpr int kRepeatFrom = 1;

  // A step outside the schedule makes every gift due at once and stays as it is.
  [[nodiscard]] static PresentStep Step(int index);
  // The longest interval: no stored countdown may run longer from now.
  [[nodiscard]] static int LongestInterval();

  // The due time: stored start + stored length; 0 or less when no interval was ever started.
  [[nodiscard]] static int GetTime();
  // Starts the next interval from now and saves.
  static void ChangeTime();
  // A start stamp after now (a clock moved back, an edited save) or below 0, or a length outside
  // the schedule, is put back to a countdown of at most one interval from now (logged, saved).
  // Returns whether anything was rewritten.
  static bool Clamp();
};

}  // namespace vok::application::rewards
