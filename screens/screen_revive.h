// Revive: the offer, after a lost run while online, to continue the same run by watching a
// rewarded video. A countdown runs out into a decline; a granted video clears the blocks around
// the ball and goes back to PREPARE; a decline ends the run through FINISH.
#pragma once

#include "core/application_screen.h"

namespace engine {
class AudioSource;
}

namespace vok::entities {
class Button;
class Text;
}  // namespace vok::entities

namespace vok::application::screens {

// Contract:
// - Every offer leaves through the hide sequence exactly once: to PREPARE after a granted video,
//   to FINISH after a decline (close, or the countdown's end). Taps after that are ignored, and so
//   is a video answer that arrives after a decline.
// - A failed video freezes the countdown, shakes the revive button and lets both buttons take
//   taps: the offer then stays open until the player chooses.
class Revive : public Screen {
 public:
  struct Buttons {
    vok::entities::Button* action = nullptr;  // starts the rewarded video
    vok::entities::Button* close = nullptr;   // declines
  };
  struct Texts {
    vok::entities::Text* score = nullptr;  // not used by the screen
    vok::entities::Text* decoration = nullptr;
    vok::entities::Text* complete = nullptr;  // its template takes the whole percent of the level
  };
  struct Audio {
    engine::AudioSource* revive = nullptr;
  };
  // What the screen has seen since the game started; the autoplay bot and tests read it.
  struct Tally {
    int offers = 0;
    int revives = 0;   // granted videos
    int declines = 0;  // closes and countdowns run out
  };

  Buttons buttons;
  Texts texts;
  Node* score = nullptr;        // hidden with the screen; never shown by it
  Node* decoration1 = nullptr;  // slowly spinning decoration
  Node* decoration2 = nullptr;  // the countdown: an image whose fill runs from 1 to 0
  Audio audio;

  bool CustomShow() override;
  bool CustomHide() override;
  void OnShow() override;
  void OnHide() override;
  // Bound to buttons.action and buttons.close by the scene; the countdown's end calls OnClose.
  virtual void OnAction();
  virtual void OnClose();

  [[nodiscard]] const Tally& tally() const { return tally_; }
  // True while a revive tap waits for the video's answer.
  [[nodiscard]] bool requesting() const { return requesting_; }

 private:
  void OnVideoResult(int offer, bool granted);
  void OnVideoWaiting(int offer, bool waiting);
  void Revived();
  void Refused();
  void ShowButtons(float closeDelay);
  void ShowDecorations(float countdown);

  Tally tally_;
  int offer_ = 0;  // which offer a video answer belongs to
  bool leaving_ = false;
  bool requesting_ = false;
};

}  // namespace vok::application::screens
