// Present: the timed-gift popup.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_popup.h"

namespace vok::application::popups {

class Present : public Popup {};

}  // namespace vok::application::popups
