// ControllerMissions: the missions and their progress.
// Stand-in until its subsystem lands: only the hooks the state machine's fan-out calls.
#pragma once

#include "core/entity.h"
#include "core/state_hooks.h"

namespace vok::application::entities {

class ControllerMissions : public Entity, public StateHooks {
 public:
  // Points earned in the run, as the counter reports them.
  virtual void OnScore(int points) {}
};

}  // namespace vok::application::entities
