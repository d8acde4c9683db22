// Rent: an empty screen of the state flow.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_screen.h"

namespace vok::application::screens {

class Rent : public Screen {};

}  // namespace vok::application::screens
