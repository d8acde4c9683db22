// Prepare: the overlay of the PREPARE state, shown before each run: a tutorial hint that fades
// in, and buttons to the store and the "more" screen. The run itself starts from the touch area.
#pragma once

#include "core/application_screen.h"

namespace vok::application::screens {

// Contract:
// - Show: the hint fades in over 0.1 s while the screen shows at once.
// - Hide: the hint fades out over 0.1 s (a "tween.hide" sequence on the screen, so a second hide
//   meanwhile is ignored); then the controller's pause is cleared, the screen hides and the hide
//   callback runs.
class Prepare : public Screen {
 public:
  static constexpr float kHintFade = 0.1f;

  Node* tutorial = nullptr;

  bool CustomShow() override;
  bool CustomHide() override;

  virtual void OnStore();
  virtual void OnMore();
};

}  // namespace vok::application::screens
