// application::screens::Screen: the game's screen base, which knows the controller and can
// hide itself after a pause.
#pragma once

#include "core/screen.h"

namespace vok::application {
class Controller;
}

namespace vok::application::screens {

class Screen : public vok::screens::Screen {
 public:
  using vok::screens::Screen::Hide;
  // After `pause` seconds (a sequence on this screen), Hide with a callback that runs `action`.
  virtual void Hide(double pause, Action action);

  Controller* controller = nullptr;

 protected:
  void OnStart() override;
  void OnCreate() override;
};

}  // namespace vok::application::screens
