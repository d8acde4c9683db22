// Vibration: the plug-in bridge's vibrator. A desktop has none: Support() is false and
// Vibrate() does nothing.
#pragma once

namespace vok::platform {

class Vibration {
 public:
  enum class Style { LIGHT = 1, MEDIUM = 2, HEAVY = 3 };
  [[nodiscard]] static bool Support() { return false; }
  static void Vibrate(Style style) {}
};

}  // namespace vok::platform
