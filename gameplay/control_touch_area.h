// ControlTouchArea: the full-screen, see-through interface element behind the buttons that
// hands every press and release on the play area to the steering.
#pragma once

#include "engine/pointer_target.h"

namespace vok::application::entities {

class Control;

class ControlTouchArea : public engine::PointerTarget {
 public:
  Control* control = nullptr;  // set by the scene

  void OnPointerDown(engine::Vec2 position) override;
  void OnPointerUp(engine::Vec2 position) override;
};

}  // namespace vok::application::entities
