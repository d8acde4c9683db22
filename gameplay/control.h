// Control: steering. It turns the finger's drag into velocity changes of the ball every physics
// step, keeps the ball travelling with the camera while the finger is lifted, starts a run on
// the first touch, sets the run speed and reports the distance covered once a second.
#pragma once

#include "core/entity.h"
#include "core/state_hooks.h"
#include "engine/math.h"

namespace vok::application::entities {

// Contract:
// - Pointer positions are design units of the portrait canvas, y up, whatever the window's
//   size: a drag across the whole screen steers the same on every device.
// - OnPointerDown/OnPointerUp are called by the full-screen touch area (ControlTouchArea). In
//   MENU or PREPARE a press hides that screen and enters GAME; the press is the drag origin.
// - The physics step (FixedUpdate) acts only in GAME while the ball is shown; see SteeringStep.
// - Once a second, in every state, counter.OnProgress gets the camera's z cut to an integer.
class Control : public Entity, public StateHooks {
 public:
  float sensitivity = 0.16f;  // velocity change per design unit of drag per step
  float clampDelta = 42;      // largest drag taken in one step
  float speed = 1.5f;         // base run speed handed to the camera
  engine::Vec3 lastMousePos{0, 0, 0};
  float t = 0;  // seconds since the last progress report

  void OnMenu() override;
  void OnPrepare() override { SetActive(true); }
  void OnGame() override;
  void OnFinish() override { Reset(); }
  virtual void Reset() {}
  virtual void OnPointerDown();
  virtual void OnPointerUp() { Reset(); }
  virtual void OnPointerMove() {}
  // True stops the ball; false does nothing.
  void SetActive(bool b);

  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  // The pointer in design units, y up.
  [[nodiscard]] engine::Vec2 PointerPosition() const;
  bool wasHeld_ = false;
  bool wasInGame_ = false;
};

}  // namespace vok::application::entities
