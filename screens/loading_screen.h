// LoadingScreen: what the player sees from the first frame until the menu: the game's title, the
// song being prepared and a bar that keeps moving while the start-up works.
#pragma once

#include <string>

#include "core/node.h"

namespace engine {
class Image;
}

namespace vok::entities {
class Text;
}

namespace vok::application::entities {
class ControllerSongs;
}

namespace vok::application::screens {

// The bar's value. The start-up has two waits of its own: the song (an unknown time) and the
// menu's fixed delay after it. The first is shown as an easing approach to kSongShare, so the
// bar never stands still and never claims more than it knows; the second fills the rest.
class LoadingProgress {
 public:
  static constexpr float kSongShare = 0.8f;
  static constexpr double kSongEase = 0.8;     // seconds: most of the song's share goes in 2 s
  static constexpr double kMenuSeconds = 2.0;  // the menu comes this long after the song is ready

  // `songReady`: the song has been handed to the player.
  void Advance(double seconds, bool songReady);
  void Finish() { value_ = 1; }
  [[nodiscard]] float value() const { return value_; }

 private:
  float value_ = 0;
  float readyFrom_ = -1;  // the value when the song became ready
};

// Contract:
// - Shown from the scene's first frame (autocreate); once the controller leaves its first state
//   (NONE) the bar fills, the screen fades out and hides for good.
// - `song` shows "LOADING ♪ <title>" of the song being loaded, `percent` the bar as "NN%".
class LoadingScreen : public Node {
 public:
  static constexpr float kFadeOut = 0.3f;

  entities::ControllerSongs* songs = nullptr;  // not owned; unset, the song line stays empty
  vok::entities::Text* song = nullptr;
  vok::entities::Text* percent = nullptr;
  engine::Image* bar = nullptr;

  void Update() override;
  [[nodiscard]] const LoadingProgress& progress() const { return progress_; }

 private:
  void ShowSong();
  void ShowProgress();

  LoadingProgress progress_;
  std::string shownTitle_;
  bool leaving_ = false;
};

}  // namespace vok::application::screens
