// Vibration through the plug-in bridge, asked only while the switch is on.
#include "songs/vibration.h"

#include "platform/vibration.h"

namespace vok {

void Vibration::Vibrate(Style style) {
  if (state() != State::ENABLE) return;
  ++platformCalls_;
  platform::Vibration::Vibrate(static_cast<platform::Vibration::Style>(style));
}

bool Vibration::Support() {
  return platform::Vibration::Support();
}

}  // namespace vok
