// The game's screen and popup bases: the controller reference and the delayed hide.
#include "core/application_popup.h"
#include "core/application_screen.h"
#include "core/controller.h"

namespace vok::application {

namespace screens {

void Screen::Hide(double pause, Action action) {
  Sequence({Delay(static_cast<float>(pause)), Finish([this, action = std::move(action)]() mutable {
              Hide([action = std::move(action)] {
                if (action) action();
              });
            })});
}

void Screen::OnStart() {
  vok::screens::Screen::OnStart();
  controller = Controller::Instance;
}

void Screen::OnCreate() {
  vok::screens::Screen::OnCreate();
  controller = Controller::Instance;
}

}  // namespace screens

namespace popups {

void Popup::OnStart() {
  vok::popups::Popup::OnStart();
  controller = Controller::Instance;
}

void Popup::OnCreate() {
  vok::popups::Popup::OnCreate();
  controller = Controller::Instance;
}

}  // namespace popups

}  // namespace vok::application
