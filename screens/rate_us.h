// RateUs: the rate-us popup.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_popup.h"

namespace vok::application::popups {

class RateUs : public Popup {
 public:
  [[nodiscard]] virtual bool isCooledDown() const { return false; }
};

}  // namespace vok::application::popups
