// A controller for screen tests that records the state changes it is asked for instead of fanning
// them out, and whether the watched screen was still shown when each came: a screen must be gone
// before the next state starts.
#pragma once

#include <vector>

#include "core/controller.h"
#include "flow/game_flow.h"

namespace vok::testing {

using State = application::Controller::State;

class RecordingController : public application::Controller {
 public:
  // The real flow, for its queries and start-up; the state changes never reach it.
  RecordingController() { flow = std::make_unique<application::GameFlow>(*this); }
  struct Change {
    State state;
    bool screenShown;  // whether the watched screen was still shown when the change came
  };
  void ChangeState(State newState, int) override {
    changes.push_back({newState, watched && watched->states.create});
  }

  std::vector<Change> changes;
  const Node* watched = nullptr;
};

}  // namespace vok::testing
