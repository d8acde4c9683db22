// MainCamera. The camera is a dynamic body without colliders or gravity: it moves by velocity
// alone, so the node pause can save and restore it like any other body.
#include "gameplay/camera_controller.h"

#include <cmath>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "gameplay/character.h"

namespace vok::application::entities {

using State = Controller::State;

void MainCamera::OnStart() {
  Entity::OnStart();
  // The start pose is what Reset returns to, and its pitch is the home angle FrameTheBall hands to
  // TiltDown.
  initPos = transform().position();
  initRot = transform().rotation();
  homePitch_ = engine::EulerDegreesFromQuat(initRot).x;
  camera = gameObject().GetComponent<engine::Camera>();
}

float MainCamera::FixedStep() const {
  const engine::Scene* scene = gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  return time ? time->fixedDeltaTime : 0.02f;
}

void MainCamera::SetSpeed(float f) {
  // The step scales the speed: with the 0.02 fallback, f = 1 gives 108 * 0.02 = 2.16 units per
  // second along z.
  speed = {0, 0, f * 108.0f * FixedStep()};
  if (auto* body = components.rigidbody) body->SetVelocity(speed);
}

engine::Vec3 MainCamera::Velocity() const {
  return components.rigidbody ? components.rigidbody->velocity() : speed;
}

void MainCamera::Reset() {
  SetSpeed(0);
  transform().SetPosition(initPos);
  transform().SetRotation(initRot);
  PlaceBall(true, true);
}

void MainCamera::PlaceBall(bool x, bool z) {
  if (!ball) return;
  // The ball's z is the distance the camera has travelled: a camera that started at -8 and stands
  // at 12 puts it at 20, and right after Reset it is 0.
  if (z) Node_Position::SetZ(*ball, transform().position().z - initPos.z);
  if (x) Node_Position::SetX(*ball, 0);
}

void MainCamera::OnMenu() {
  Reset();
  PlaceBall(true, false);
}

void MainCamera::OnPrepare() {
  Reset();
}

void MainCamera::OnFinish() {
  Reset();
  PlaceBall(true, true);
}

void MainCamera::OnLost() {
  SetSpeed(0);
}

// Returns the point unchanged without a camera or input. With a screen 1920 high, a projected y of
// 500 becomes 1420; a point whose projected z is not positive keeps its y unflipped.
engine::Vec3 MainCamera::ConvertToSceen(const engine::Vec3& v) const {
  const engine::Scene* scene = gameObject().scene();
  const engine::Input* input = scene ? scene->context().input : nullptr;
  if (!camera || !input) return v;
  const engine::Vec2 size = input->screenSize;
  const engine::Vec3 up = ProjectOnto(transform(), *camera, v, size);
  // Screen pixels count down from the top.
  return up.z > 0 ? engine::Vec3{up.x, size.y - up.y, up.z} : up;
}

void MainCamera::FrameTheBall() {
  if (!ball || !camera) return;
  const engine::Scene* scene = gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  engine::Vec3 position = transform().position();
  const engine::Vec3 drawn = DesignPoint(transform(), *camera, ball->transform().position());
  const float x = FrameSideways(sideFraming, position.x, initPos.x, drawn, camera->fieldOfView,
                                time ? time->deltaTime : 0);
  if (x != position.x) {
    position.x = x;
    transform().SetPosition(position);
  }
  // Read again because the sideways step may have just moved the camera, and the tilt must be
  // worked out from where it now stands.
  const engine::Vec3 eye = transform().position();
  const engine::Vec3 target = ball->transform().position();
  const engine::Vec3 euler = engine::EulerDegreesFromQuat(transform().rotation());
  const float pitch = TiltDown(tiltFraming, euler.x, homePitch_, eye.y - target.y, target.z - eye.z,
                               camera->fieldOfView, time ? time->deltaTime : 0);
  // Changes below 0.0001 degrees are not written. A write sets yaw and roll to 0, so only the
  // pitch survives from the start rotation.
  if (std::abs(pitch - euler.x) > 1e-4f) transform().SetRotation(engine::QuatFromEulerDegrees({pitch, 0, 0}));
}

void MainCamera::LateUpdate() {
  const float z = transform().position().z;
  if (floor) Node_Position::SetZ(*floor, z - 2);
  if (controller && controller->state == State::GAME) FrameTheBall();
  if (!controller || controller->state != State::GAME || !finishLine) return;
  // The camera, not the ball, decides completion, and it must be strictly past the line. Once the
  // state has left GAME, the guard above keeps this from firing again.
  if (z > finishLine->transform().position().z) {
    SetSpeed(0);
    controller->ChangeState(State::COMPLETE);
  }
}

}  // namespace vok::application::entities
