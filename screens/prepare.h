// Prepare: the overlay of the PREPARE state, shown before each run: a tutorial hint that fades
// in, and buttons to the store and the "more" screen. The run itself starts from the touch area.
#pragma once

#include "core/application_screen.h"
#include "core/text_node.h"

namespace engine {
class Image;
}

namespace vok::application {
class MissionProgress;
}

namespace vok::application::screens {

// Contract:
// - Show: the hint fades in over 0.1 s while the screen shows at once.
// - Hide: the hint fades out over 0.1 s (a "tween.hide" sequence on the screen, so a second hide
//   meanwhile is ignored); then the controller's pause is cleared, the screen hides and the hide
//   callback runs.
// - The mission card shows the current mission each time the screen shows: its number, what it
//   asks ("COLLECT 20 GEMS (2 GAMES LEFT)"), how far it is, its reward, and, online and while the
//   mission is open, a button that skips it for a rewarded video.
class Prepare : public Screen {
 public:
  static constexpr float kHintFade = 0.1f;

  struct MissionCard {
    Node* root = nullptr;
    vok::entities::Text* title = nullptr;        // "MISSION ^1"
    vok::entities::Text* description = nullptr;  // the mission's own text
    engine::Image* progress = nullptr;           // a horizontal fill
    vok::entities::Text* reward = nullptr;       // "+^1"
    Node* skip = nullptr;                        // the skip-for-a-video button
  };

  Node* tutorial = nullptr;
  MissionCard mission;
  MissionProgress* missions = nullptr;  // absent: no card

  bool CustomShow() override;
  bool CustomHide() override;

  virtual void OnStore();
  virtual void OnMore();
  // A rewarded video, then the next mission; a refused or failed video shakes the button.
  virtual void OnSkipMission();
  void UpdateMission();
};

}  // namespace vok::application::screens
