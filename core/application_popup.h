// application::popups::Popup: the game's popup base, which knows the controller.
#pragma once

#include "core/popup.h"

namespace vok::application {
class Controller;
}

namespace vok::application::popups {

class Popup : public vok::popups::Popup {
 public:
  Controller* controller = nullptr;

 protected:
  void OnStart() override;
  void OnCreate() override;
};

}  // namespace vok::application::popups
