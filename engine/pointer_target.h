// PointerTarget: an interface element that takes pointer events. The event system hands a press
// to the topmost interactable target under the pointer; that target then gets the moves and the
// release, and a click when the release lands on it again.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class PointerTarget : public Behaviour {
 public:
  // Positions are in design units of the canvas (origin lower-left, y up).
  virtual void OnPointerDown(Vec2 position) {}
  virtual void OnPointerMove(Vec2 position) {}
  virtual void OnPointerUp(Vec2 position) {}
  virtual void OnPointerClick(Vec2 position) {}
  virtual void OnPointerEnter(Vec2 position) {}
  virtual void OnPointerExit(Vec2 position) {}

  bool raycastTarget = true;  // false: the pointer passes through to what lies below
  bool interactable = true;
};

}  // namespace engine
