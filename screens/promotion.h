// Promotion: the once-a-day offer screen.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_screen.h"

namespace vok::application::screens {

class Promotion : public Screen {
 public:
  // 1 when the offer is ready.
  [[nodiscard]] virtual int State() const { return 0; }
};

}  // namespace vok::application::screens
