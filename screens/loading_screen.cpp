// LoadingScreen: frame-time driven, so it moves on the very first frames, before any tween or
// the song's own progress exists.
#include "screens/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "core/text_node.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "songs/controller_songs.h"

namespace vok::application::screens {

// Turns frame time into the bar's value and shows it beside the song's title until the start-up is
// over. Update passes the unscaled frame time and the song's readiness to LoadingProgress, then
// redraws. While the song loads, the value closes on 0.8 by an exponential share, about 0.73 after
// 2 s; after that it rises at a steady rate. Once the controller leaves NONE, the screen fades and
// destroys itself.
void LoadingProgress::Advance(double seconds, bool songReady) {
  if (seconds <= 0) return;
  if (!songReady) {
    const double approach = 1 - std::exp(-seconds / kSongEase);
    value_ += static_cast<float>((kSongShare - value_) * approach);
  } else {
    // Captured once, so the speed stays constant: from 0.6, the missing 0.4 fills at 0.2 a second
    // and is done after 2 s.
    if (readyFrom_ < 0) readyFrom_ = value_;
    value_ = std::min(1.0f, value_ + static_cast<float>((1 - readyFrom_) * seconds / kMenuSeconds));
  }
}

void LoadingScreen::Update() {
  if (leaving_) return;
  const engine::Scene* scene = gameObject().scene();
  const double dt = scene && scene->context().time ? scene->context().time->unscaledDeltaTime : 0;
  const bool songReady = songs && songs->loadedIndex() >= 0 && !songs->isLoading();
  progress_.Advance(dt, songReady);
  const Controller* controller = Controller::Instance;
  if (controller && controller->state != Controller::State::NONE) {
    // Set before the fade starts, so later frames return at the top and cannot start it again.
    leaving_ = true;
    progress_.Finish();
    StopTweens(false);
    Sequence({Fade(kFadeOut, 0), Finish([this] { Destroy(false); })});
  }
  ShowSong();
  ShowProgress();
}

void LoadingScreen::ShowSong() {
  if (!song || !songs) return;
  const std::string title = songs->GetCurrentLevel().title;
  if (title == shownTitle_) return;
  shownTitle_ = title;
  song->SetText(title.empty() ? "LOADING" : "LOADING \u266A " + title);
}

void LoadingScreen::ShowProgress() {
  if (bar) bar->fillAmount = progress_.value();
  // Rounded down, so 0.999 reads 99 and 100 waits for a full bar.
  if (percent) percent->SetData({static_cast<int>(std::floor(progress_.value() * 100))});
}

}  // namespace vok::application::screens
