// More: settings, links and leaderboards.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_screen.h"

namespace vok::application::screens {

class More : public Screen {};

}  // namespace vok::application::screens
