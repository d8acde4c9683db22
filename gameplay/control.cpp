// Control. The touch-down test is made against the previous physics step rather than the
// frame's flag, because a 60 Hz frame does not always hold a 50 Hz step.
#include "gameplay/control.h"

#include <cmath>

#include "core/controller.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control_step.h"
#include "gameplay/counter.h"
#include "gameplay/play_area.h"

namespace vok::application::entities {

using State = Controller::State;

namespace {

const engine::Input* InputOf(const engine::GameObject& object) {
  const engine::Scene* scene = object.scene();
  return scene ? scene->context().input : nullptr;
}

}  // namespace

engine::Vec2 Control::PointerPosition() const {
  const engine::Input* input = InputOf(gameObject());
  if (!input) return {0, 0};
  return engine::Letterbox::Fit(input->screenSize).ToDesign(input->pointerPosition()) *
         kSteeringPixelsPerDesignUnit;
}

void Control::OnMenu() {
  Reset();
  SetActive(true);
}

void Control::SetActive(bool b) {
  if (!b || !references.ball) return;
  if (auto* body = references.ball->components.rigidbody) body->SetVelocity({0, 0, 0});
}

void Control::OnGame() {
  outOfViewFor_ = 0;
  if (!references.camera) return;
  const int level = references.counter ? references.counter->values.level : 0;
  references.camera->SetSpeed(RunSpeed(speed, level));
}

void Control::OnPointerDown() {
  if (!controller) return;
  Controller& c = *controller;
  if (c.state == State::MENU || c.state == State::PREPARE) c.StartRun();
  if (c.state == State::GAME) {
    const engine::Vec2 p = PointerPosition();
    lastMousePos = {p.x, p.y, 0};
  }
}

void Control::FixedUpdate() {
  const engine::Input* input = InputOf(gameObject());
  const bool held = input && input->pointerHeld();
  const bool inGame = controller && controller->state == State::GAME;
  // The first step of a run counts as a touch-down too: the press that started it may have
  // landed while an animated screen was still hiding.
  const bool wentDown = held && (!wasHeld_ || !wasInGame_);
  wasHeld_ = held;
  wasInGame_ = inGame;
  if (!inGame) return;
  Character* ball = references.ball;
  MainCamera* camera = references.camera;
  if (!ball || !ball->states.create || !ball->components.rigidbody) return;

  SteeringInput in;
  in.wentDown = wentDown;
  in.held = held;
  in.pointer = PointerPosition();
  in.lastMousePos = {lastMousePos.x, lastMousePos.y};
  in.ballVelocity = ball->components.rigidbody->velocity();
  in.cameraVelocity = camera ? camera->Velocity() : engine::Vec3{0, 0, 0};
  in.sensitivity = sensitivity;
  in.clampDelta = clampDelta;
  const SteeringOutput out = SteeringStep(in);
  lastMousePos = {out.lastMousePos.x, out.lastMousePos.y, 0};
  engine::Vec3 change = out.apply ? out.change : engine::Vec3{0, 0, 0};
  const engine::Time* time = gameObject().scene() ? gameObject().scene()->context().time : nullptr;
  const float step = time && time->fixedDeltaTime > 0 ? time->fixedDeltaTime : 0.02f;
  change.x += KeepOnTrack(playArea, ball->transform().position().x, in.ballVelocity.x + change.x, step);
  if (out.apply || change.x != 0)
    ball->components.rigidbody->AddForce(change, engine::ForceMode::VELOCITY_CHANGE);
  if (!camera || !camera->camera) return;
  const engine::Vec3 drawn = DesignPoint(camera->transform(), *camera->camera, ball->transform().position());
  const bool unseen = OutOfView(playArea, drawn) || FellOff(playArea, ball->transform().position().y);
  if (WatchOutOfView(unseen, step)) ball->OnLeftView();
}

bool Control::WatchOutOfView(bool outOfView, float step) {
  outOfViewFor_ = outOfView ? outOfViewFor_ + step : 0;
  return outOfViewFor_ > playArea.outOfView;
}

void Control::OnLose() {
  // The run's progress stops where the ball fell, not up to a second before it.
  ReportProgress();
  t = 0;
}

void Control::ReportProgress() {
  if (!references.counter || !references.camera) return;
  references.counter->OnProgress(static_cast<int>(std::trunc(references.camera->transform().position().z)));
}

void Control::LateUpdate() {
  const engine::Scene* scene = gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  t += time ? time->deltaTime : 0;
  if (t <= 1) return;
  t = 0;
  // The camera rolls on after a loss; the bar, banners and analytics must keep the loss's value.
  if (!controller || controller->state != State::GAME) return;
  ReportProgress();
}

}  // namespace vok::application::entities
