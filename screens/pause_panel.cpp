// PausePanel: pause and resume go through the controller's pause flag, so focus loss and the
// button share one path.
#include "screens/pause_panel.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "screens/game.h"

namespace vok::application::popups {

void PausePanel::Open() {
  if (!controller || controller->state != Controller::State::GAME || states.create) return;
  spdlog::info("Run paused");
  controller->Pause();
  Show();
}

bool PausePanel::CustomShow() {
  justShown_ = true;
  return false;
}

void PausePanel::OnResume() {
  if (!states.create) return;
  Hide();
  spdlog::info("Run resumed");
  if (controller) controller->Resume();
}

void PausePanel::OnMenu() {
  if (!states.create) return;
  Hide();
  if (!controller) return;
  spdlog::info("Run left for the menu");
  controller->Resume();
  if (controller->screens.game) controller->screens.game->Hide();
  controller->ChangeState(Controller::State::MENU);
}

void PausePanel::Update() {
  const bool fresh = justShown_;
  justShown_ = false;
  if (!states.create || fresh) return;
  const engine::Scene* scene = gameObject().scene();
  const engine::Input* input = scene ? scene->context().input : nullptr;
  if (input && input->backPressed()) OnResume();
}

}  // namespace vok::application::popups
