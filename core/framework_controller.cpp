// controllers::Controller: the pause flag's rules and the screen queries.
#include "core/framework_controller.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace vok::controllers {

namespace {
// Screen and pointer queries all go through this lookup, and without a scene or input they answer
// zero, the origin or false. The camera bounds build on those sizes, and the pause calls keep one
// flag that decides whether a hook runs.
const engine::Input* InputOf(const engine::Component& component) {
  const engine::Scene* scene = component.gameObject().scene();
  return scene ? scene->context().input : nullptr;
}
}  // namespace

float Controller::GetWidth() const {
  const engine::Input* input = InputOf(*this);
  return input ? input->screenSize.x : 0;
}

float Controller::GetHeight() const {
  const engine::Input* input = InputOf(*this);
  return input ? input->screenSize.y : 0;
}

engine::Vec2 Controller::GetMousePosition() const {
  const engine::Input* input = InputOf(*this);
  return input ? input->pointerPosition() : engine::Vec2{0, 0};
}

bool Controller::GetMouseState() const {
  const engine::Input* input = InputOf(*this);
  return input && input->pointerHeld();
}

Bounds Controller::GetCameraBounds() const {
  const engine::Camera* camera = GetCamera();
  const float height = GetHeight();
  // Also guards the division below against a zero screen height.
  if (!camera || height <= 0) return {};
  const float s = camera->orthographicSize;
  // `orthographicSize` is half the view height: 5 on a 1920 by 1080 screen gives a height of 10
  // and a width of about 17.8. The bounds ignore the camera's position.
  return {{0, 0, 0}, {2 * s * GetWidth() / height, 2 * s, 0}};
}

engine::Vec2 Controller::GetBoundsMax() const {
  const engine::Vec3 m = GetCameraBounds().max();
  return {m.x, m.y};
}

engine::Vec2 Controller::GetBoundsMin() const {
  const engine::Vec3 m = GetCameraBounds().min();
  return {m.x, m.y};
}

void Controller::Pause() {
  if (pause) return;
  // Set before the hook, so a Pause call from inside OnPause returns at once instead of recursing.
  pause = true;
  OnPause();
}

void Controller::Resume() {
  if (!pause) return;
  pause = false;
  OnResume();
}

void Controller::SwitchPause() {
  if (pause)
    Resume();
  else
    Pause();
}

void Controller::OnApplicationPause(bool paused) {
  // The ad mediation layer's application-pause notification arrives with its subsystem.
  OnApplicationPauseHook(paused);
}

}  // namespace vok::controllers
