// Calibration: the audio offset popup. The player taps along to a click track (a count-in of 4,
// then 16 clicks); the median of the taps, outliers dropped, becomes the offset, which a slider of
// -200..+200 ms also sets by hand. Saving stores "audio.offset" and moves every beat event.
#pragma once

#include <optional>

#include "core/application_popup.h"
#include "engine/audio/audio_clip.h"
#include "songs/tap_calibration.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace vok::entities {
class Text;
}

namespace vok::songs {
class SongPlayer;
}

namespace vok::application::popups {

// Contract:
// - Shown, it reads the saved offset and silences the music; hidden, the music fades back in and
//   the offset on screen, if not saved, is forgotten.
// - OnStart plays the click track from its top and starts a new calibration; taps (OnTap, on the
//   press) are read on the click track's heard clock, the one the beats are raised on. Half a
//   beat after the last click the result replaces the offset on screen, or the status says the
//   taps were too few.
// - OnSave stores the offset and hands it to the song player at once.
class Calibration : public Popup {
 public:
  static constexpr double kBpm = 100.0;
  static constexpr int kCountIn = 4;
  static constexpr double kLeadSeconds = 0.5;  // silence before the first click
  static constexpr int kStepMs = 5;            // the slider's resolution and the - / + step

  // Scene values.
  engine::AudioSource* clicks = nullptr;  // plays the click track
  songs::SongPlayer* player = nullptr;    // gets the saved offset; its music is silenced meanwhile
  vok::entities::Text* status = nullptr;
  vok::entities::Text* value = nullptr;  // "+35 ms"
  engine::GameObject* track = nullptr;   // the slider's track; its rect maps -200..+200
  engine::GameObject* knob = nullptr;    // moves along the track

  void OnShow() override;
  void OnHide() override;

  void OnStart();
  void OnTap();
  // The - and + buttons.
  void OnStep(int milliseconds);
  // A finger on the slider's track at `designX` (design units).
  void OnSlide(float designX);
  void OnSave();
  void OnClose();

  void Update() override;

  [[nodiscard]] int offsetMs() const { return offsetMs_; }
  [[nodiscard]] bool running() const { return run_.has_value(); }

 private:
  void SetOffset(int milliseconds);
  void SetStatus(const std::string& text);
  void Finish();
  [[nodiscard]] double Heard() const;

  engine::AudioClip clickTrack_;
  std::optional<songs::TapCalibration> run_;
  int offsetMs_ = 0;
};

// kCountIn + 16 clicks at `bpm` after `lead` seconds of silence; the count-in clicks are higher.
[[nodiscard]] engine::AudioClip MakeClickTrack(double bpm, int countIn, int clicks, double lead);

}  // namespace vok::application::popups
