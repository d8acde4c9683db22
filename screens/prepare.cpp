// Prepare: the hint's fades around the plain show and hide of the screen.
#include "screens/prepare.h"

#include "core/controller.h"
#include "core/node_accessors.h"

namespace vok::application::screens {

bool Prepare::CustomShow() {
  if (tutorial) {
    tutorial->StopTweens(false);
    tutorial->Create(true);
    Node_Color::SetFade(*tutorial, 0);
    tutorial->Sequence({tutorial->Fade(kHintFade, 1)});
  }
  return false;
}

bool Prepare::CustomHide() {
  if (tutorial) {
    tutorial->StopTweens(false);
    tutorial->Sequence({tutorial->Fade(kHintFade, 0)});
  }
  Sequence({Delay(kHintFade), Finish([this] {
              if (controller) controller->Resume();
              Destroy(true);
              OnHide();
            }),
            Name("tween.hide")});
  return true;
}

void Prepare::OnStore() {
  Hide([this] {
    if (controller) controller->ChangeState(Controller::State::STORE);
  });
}

void Prepare::OnMore() {
  Hide([this] {
    if (controller) controller->ChangeState(Controller::State::MORE);
  });
}

}  // namespace vok::application::screens
