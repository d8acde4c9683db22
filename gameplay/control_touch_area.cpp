// ControlTouchArea: forwards presses and releases; the steering reads the position itself.
#include "gameplay/control_touch_area.h"

#include "gameplay/control.h"

namespace vok::application::entities {

void ControlTouchArea::OnPointerDown(engine::Vec2) {
  if (control) control->OnPointerDown();
}

void ControlTouchArea::OnPointerUp(engine::Vec2) {
  if (control) control->OnPointerUp();
}

}  // namespace vok::application::entities
