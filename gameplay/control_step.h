// The steering's arithmetic: the velocity change one physics step gives the ball, and the run
// speed a level starts at. Kept apart from the entity so the rules can be checked without a scene.
#pragma once

#include "engine/math.h"

namespace vok::application::entities {

struct SteeringInput {
  bool wentDown = false;  // the finger touched down since the previous step
  bool held = false;
  engine::Vec2 pointer{0, 0};       // design units, y up (a drag up the screen is +y)
  engine::Vec2 lastMousePos{0, 0};  // pointer at the previous step
  engine::Vec3 ballVelocity{0, 0, 0};
  engine::Vec3 cameraVelocity{0, 0, 0};
  float sensitivity = 0.16f;
  float clampDelta = 42;
};

struct SteeringOutput {
  bool apply = false;            // false: leave the ball alone this step
  engine::Vec3 change{0, 0, 0};  // instantaneous velocity change; y is always 0
  engine::Vec2 lastMousePos{0, 0};
};

// Contract:
// - Touch-down: the pointer becomes the drag origin and nothing is applied, so the ball never
//   jumps on the first contact.
// - Held: the drag since the previous step (at most `clampDelta` long, direction kept) pushes
//   the ball, damped by a fifth of its own velocity and pulled by the camera's over 4.2.
// - Lifted: nothing while the ball is already faster forward than the camera; otherwise it is
//   pulled towards the camera's velocity.
// - A component that is not a number comes out as 0: a bad value never reaches the body.
[[nodiscard]] SteeringOutput SteeringStep(const SteeringInput& in);

// The camera speed of a run: `speed` plus 0.25 on the first four levels (level 0 to 3), else 0.5.
[[nodiscard]] float RunSpeed(float speed, int level);

}  // namespace vok::application::entities
