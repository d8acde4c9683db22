// Vibration: the player's vibration switch in front of the platform's vibrator.
#pragma once

#include "songs/sound_switch.h"

namespace vok {

class Vibration {
 public:
  using State = SwitchState;
  enum class Style : int { NONE = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3 };

  [[nodiscard]] static State state() { return switch_.state(); }
  // Asks the platform to vibrate, only while vibration is on.
  static void Vibrate(Style style);
  // Whether the device can vibrate (never on the desktop).
  [[nodiscard]] static bool Support();
  // Toggles, stores "states.vibration", saves, returns the new state.
  static State ChangeState() { return switch_.Toggle(); }
  static void Reload() { switch_.Reload(); }
  // How many vibrations reached the platform (tests and the log can tell the switch worked).
  [[nodiscard]] static int platformCalls() { return platformCalls_; }

 private:
  static inline SoundSwitch switch_{"states.vibration"};
  static inline int platformCalls_ = 0;
};

}  // namespace vok
