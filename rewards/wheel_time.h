// WheelTime: the lucky wheel's cool-down, kept as the stamp "wheel.time" from which the next free
// spin is allowed. Absent reads 0, so a new player's first spin is free.
#pragma once

#include <string_view>

#include "core/times.h"

namespace vok::application::rewards {

class WheelTime {
 public:
  static constexpr std::string_view kTimeKey = "wheel.time";
  static constexpr int kCooldown = Times::Hours(1);

  // The stored stamp: when the next free spin is allowed.
  [[nodiscard]] static int Get();
  // Seconds until then; 0 or less while a free spin is available.
  [[nodiscard]] static int Left();
  [[nodiscard]] static bool IsFree() { return Left() <= 0; }
  // A spin restarts the hour from now. Not saved here: the caller commits it with the prize.
  static void Restart();
  // A stamp more than one cool-down ahead (a clock moved back, an edited save) is put back to one
  // cool-down from now; a negative one to 0 (a free spin, as a missing stamp). Logged and saved.
  // Returns whether the stamp was rewritten.
  static bool Clamp();
};

}  // namespace vok::application::rewards
