// Game: the thin overlay of a run: the current song's title, one result banner ("LEVEL
// COMPLETED" or "LEVEL FAILED") and a one-time hint after the first lost run of each kind. It
// also clears the blocks around the ball when a lost run is continued.
#pragma once

#include <string_view>

#include "core/application_screen.h"
#include "core/text_node.h"

namespace engine {
class AudioSource;
}
namespace vok::application::entities {
class DisplaySong;
}
namespace vok::application::popups {
class PausePanel;
}

namespace vok::application::screens {

// Contract:
// - It never changes the state; the state machine shows it, announces the result and hides it.
// - A result announced stays up until the screen hides; each show starts with it invisible.
// - Each hint shows at most once per installation ("guide.0" after a loss that broke the ball,
//   "guide.2" after a ball held out of view, "guide.1" after any other loss).
class Game : public Screen {
 public:
  struct Buttons {
    Node* pause = nullptr;  // shown while the run is played
  };
  struct Texts {
    vok::entities::Text* complete = nullptr;  // the result banner
    vok::entities::Text* score = nullptr;     // the run's points; its template holds one value
  };
  static constexpr std::string_view kGuideBrokenKey = "guide.0";
  static constexpr std::string_view kGuideKey = "guide.1";
  static constexpr std::string_view kGuideViewKey = "guide.2";
  static constexpr std::string_view kCompleted = "LEVEL COMPLETED";
  static constexpr std::string_view kFailed = "LEVEL FAILED";
  static constexpr float kReviveRadius = 5;
  static constexpr float kReviveForce = 1000;
  static constexpr float kReviveForceRadius = 2.5f;
  // The gems of a completed level fly into the counter one by one once the banner has popped.
  static constexpr float kGemCountDelay = 0.5f;
  static constexpr float kGemCountTick = 0.08f;
  struct Audio {
    engine::AudioSource* gem = nullptr;    // a tick per gem counted, rising in pitch
    engine::AudioSource* chime = nullptr;  // once the count is in
  };

  Buttons buttons;
  Texts texts;
  Audio audio;
  Node* guide = nullptr;   // shown after the first loss with a broken ball
  Node* guide2 = nullptr;  // shown after the first other loss
  // Shown after the first loss with the ball out of view: the colour rule is the wrong lesson there.
  Node* guideView = nullptr;
  entities::DisplaySong* song = nullptr;
  popups::PausePanel* pausePanel = nullptr;  // absent: a run cannot be paused by hand

  void OnShow() override;
  void OnHide() override;
  virtual void OnPauseButton();

  virtual void OnComplete();
  // Counts `gained` gems, already credited and saved, into the gem counter: it drops back to
  // the total before them and climbs to the total, a tick per gem, then a chime.
  void CountGems(int gained);
  virtual void OnLose();
  // Whether the loss just made will show its hint (each kind's first loss).
  [[nodiscard]] bool HintDue() const;
  // True pauses the controller; false (the pause handling itself) does nothing.
  virtual void OnPause(bool action);
  virtual void OnResume() {}
  // The counter's figures changed: shows the run's points.
  virtual void UpdateData();
  // Refreshes the song label (the controller calls it once the catalogue has loaded).
  virtual void UpdateSong();

  // Blocks of either colour within kReviveRadius of the ball turn into friends in the ball's
  // colour, and those with a body are blown away from it.
  void OnRevive();

 private:
  struct Hint {
    Node* node;
    std::string_view key;
  };
  [[nodiscard]] Hint HintForLoss() const;

  void AnnounceResult(std::string_view text);
};

}  // namespace vok::application::screens
