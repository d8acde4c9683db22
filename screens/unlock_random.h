// UnlockRandom: presents a randomly unlocked item.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_popup.h"

namespace vok::application::popups {

class UnlockRandom : public Popup {};

}  // namespace vok::application::popups
