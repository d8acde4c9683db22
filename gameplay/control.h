// Control: steering. It turns the finger's drag into velocity changes of the ball every physics
// step, keeps the ball travelling with the camera while the finger is lifted, starts a run on
// the first touch, sets the run speed and reports the distance covered once a second.
#pragma once

#include "core/entity.h"
#include "core/state_hooks.h"
#include "engine/math.h"
#include "gameplay/play_area.h"

namespace vok::application::entities {

class Character;
class Counter;
class MainCamera;

// Contract:
// - Drags are read in steering pixels: a 540 x 960 reference screen (about a phone's width in
//   points) laid over the window's game area, y up. `sensitivity` and `clampDelta` are per
//   steering pixel, so on every screen a thumb's drag across a third of it moves the ball about
//   the track's width (8 units), and a flick is clamped at the same share of the screen.
// - OnPointerDown/OnPointerUp are called by the full-screen touch area (ControlTouchArea). In
//   MENU or PREPARE a press hides that screen and enters GAME; the press is the drag origin.
// - The physics step (FixedUpdate) acts only in GAME while the ball is shown; see SteeringStep.
// - Steering never takes the ball off the track's sides (KeepOnTrack).
// - A ball out of view (OutOfView) or fallen off the track (FellOff) for longer than
//   `playArea.outOfView` loses the run
//   (Character::OnLeftView): whatever pushed it there, the player can no longer steer it.
// - Once a second in GAME, and once at the loss, counter.OnProgress gets the camera's z cut to an
//   integer; outside GAME the progress stays where the loss left it.
class Control : public Entity, public StateHooks {
 public:
  // What steering moves and reads, set where the scene is built; the controller is asked only
  // for the state.
  struct References {
    Character* ball = nullptr;
    MainCamera* camera = nullptr;
    Counter* counter = nullptr;
  };

  static constexpr float kSteeringPixelsPerDesignUnit = 540.0f / 1080.0f;

  References references;
  float sensitivity = 0.16f;  // velocity change per steering pixel of drag per step
  float clampDelta = 42;      // largest drag taken in one step, in steering pixels
  float speed = 1.5f;         // base run speed handed to the camera
  engine::Vec3 lastMousePos{0, 0, 0};
  float t = 0;  // seconds since the last progress report
  PlayArea playArea;

  void OnMenu() override;
  void OnPrepare() override { SetActive(true); }
  void OnGame() override;
  void OnLose() override;
  void OnFinish() override { Reset(); }
  virtual void Reset() {}
  virtual void OnPointerDown();
  virtual void OnPointerUp() { Reset(); }
  virtual void OnPointerMove() {}
  // True stops the ball; false does nothing.
  void SetActive(bool b);
  // The same rule per design unit, for a finger moved in design units (the autoplay bot).
  [[nodiscard]] float DesignSensitivity() const { return sensitivity * kSteeringPixelsPerDesignUnit; }
  [[nodiscard]] float DesignClampDelta() const { return clampDelta / kSteeringPixelsPerDesignUnit; }

  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  // The pointer in steering pixels, y up.
  [[nodiscard]] engine::Vec2 PointerPosition() const;
  void ReportProgress();
  // Adds this step to the time spent out of view, or starts it again; true once too long.
  bool WatchOutOfView(bool outOfView, float step);
  float outOfViewFor_ = 0;
  bool wasHeld_ = false;
  bool wasInGame_ = false;
};

}  // namespace vok::application::entities
