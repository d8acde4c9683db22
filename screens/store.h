// Store: the store screen with its tabs.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/application_screen.h"

namespace vok::application::screens {

class Store : public Screen {
 public:
  virtual void OnContent() {}
  // 0 balls, 1 plates, 2 songs.
  [[nodiscard]] virtual int TabIndex() const { return 0; }
};

}  // namespace vok::application::screens
