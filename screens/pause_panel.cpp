// PausePanel: pause and resume go through the controller's pause flag, so focus loss and the
// button share one path.
#include "screens/pause_panel.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "screens/game.h"

namespace vok::application::popups {

void PausePanel::Open() {
  if (!controller || controller->state != Controller::State::GAME || states.create) return;
  spdlog::info("Run paused");
  controller->Pause();
  Show();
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

}  // namespace vok::application::popups
