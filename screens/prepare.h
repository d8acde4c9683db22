// Prepare: the overlay of the PREPARE state, shown before each run: a tutorial hint that fades
// in, and buttons to the store and the "more" screen. The run itself starts from the touch area.
#pragma once

#include <vector>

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
// - Until the player has completed a level (the stored level is still 0), the lesson replaces
//   the hint: one picture of the whole rule in the track's own colours (the ball steered by a
//   drag, a block of its colour pushed aside, a block of another colour that ends the run) and
//   three short lines saying it. It fades like the hint.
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

  // The picture's parts that take the track's colours when the lesson shows.
  struct Lesson {
    Node* root = nullptr;
    engine::Image* ball = nullptr;
    engine::Image* friendBlock = nullptr;
    engine::Image* enemyBlock = nullptr;
    std::vector<engine::Image*> stripes;  // the enemy's darker bands
  };
  static constexpr float kStripeShade = 0.55f;  // the stripes' brightness against the enemy's

  Node* tutorial = nullptr;
  Lesson lesson;
  MissionCard mission;
  MissionProgress* missions = nullptr;  // absent: no card

  bool CustomShow() override;
  bool CustomHide() override;

  virtual void OnStore();
  virtual void OnMore();
  // A rewarded video, then the next mission; a refused or failed video shakes the button.
  virtual void OnSkipMission();
  void UpdateMission();
  // True until a level has been completed.
  [[nodiscard]] bool ShowsLesson() const;

 private:
  void ColourLesson();
  [[nodiscard]] Node* Hint() const { return ShowsLesson() && lesson.root ? lesson.root : tutorial; }
};

}  // namespace vok::application::screens
