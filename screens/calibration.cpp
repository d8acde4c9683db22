// The calibration popup. The clicks are one rendered clip rather than sounds started from the
// frame loop: a frame is 16 ms of jitter, more than the offset is meant to correct.
#include "screens/calibration.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "core/text_node.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui_query.h"
#include "songs/audio_offset.h"
#include "songs/music.h"
#include "songs/song_player.h"

namespace vok::application::popups {
namespace {

constexpr float kMusicFadeSeconds = 0.3f;
constexpr double kClickSeconds = 0.03;

// At 100 beats a minute this is 0.6 s.
double BeatSeconds() {
  return 60.0 / Calibration::kBpm;
}

// Clip time of the first low click: 0.5 + 4 * 0.6 = 2.9 s. It must agree with the lead and
// count-in given to MakeClickTrack, or every tap is measured against the wrong moment.
double FirstTapClick() {
  return Calibration::kLeadSeconds + Calibration::kCountIn * BeatSeconds();
}

// Only the plus is added here, as to_string brings its own minus: "+35 ms", "0 ms", "-20 ms".
std::string Signed(int milliseconds) {
  return (milliseconds > 0 ? "+" : "") + std::to_string(milliseconds) + " ms";
}

}  // namespace

engine::AudioClip MakeClickTrack(double bpm, int countIn, int clicks, double lead) {
  engine::PcmBuffer pcm;
  pcm.sampleRate = engine::Mixer::kSampleRate;
  pcm.channels = 2;
  const double beat = 60.0 / bpm;
  // Every click gets a whole beat, the last one too, so the clip runs on after it: 20 clicks give
  // 0.5 + 20 * 0.6 = 12.5 s, with the last click at 11.9 s.
  const double seconds = lead + (countIn + clicks) * beat;
  // Doubled after the cast, so the buffer holds whole stereo frames.
  pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate) * 2, 0);
  for (int c = 0; c < countIn + clicks; ++c) {
    const double hz = c < countIn ? 1500.0 : 1000.0;
    // Each start is worked out from the click's index rather than added up, so rounding never
    // builds up into drift.
    const long start = std::lround((lead + c * beat) * pcm.sampleRate);
    for (long i = 0; i < static_cast<long>(kClickSeconds * pcm.sampleRate); ++i) {
      const size_t at = static_cast<size_t>(start + i) * 2;
      // Cuts a click short at the buffer's end, which happens when a beat is shorter than the
      // click itself.
      if (at + 1 >= pcm.samples.size()) break;
      const double t = static_cast<double>(i) / pcm.sampleRate;
      // A sharp attack and a fast decay: the ear places it at its start.
      const float v = static_cast<float>(0.8 * std::sin(2.0 * M_PI * hz * t) * std::exp(-t / 0.008));
      pcm.samples[at] = pcm.samples[at + 1] = engine::ToSample(v);
    }
  }
  return engine::AudioClip::FromPcm(std::move(pcm), "click track");
}

void Calibration::OnShow() {
  // Rendered on the first show and kept for later ones.
  if (clickTrack_.empty())
    clickTrack_ = MakeClickTrack(kBpm, kCountIn, songs::TapCalibration::kBeats, kLeadSeconds);
  SetOffset(songs::StoredAudioOffsetMs());
  SetStatus("Tap START, then tap the pad on each low click");
  if (player && player->source)
    audio::Music::Fade(player->source, kMusicFadeSeconds, player->source->volume(), 0.0f);
  Popup::OnShow();
}

void Calibration::OnHide() {
  // A calibration cut short by hiding is dropped without a result.
  run_.reset();
  if (clicks) clicks->Stop();
  if (player) player->UnPause();
  Popup::OnHide();
}

double Calibration::Heard() const {
  return clicks ? clicks->heardTime() : 0.0;
}

void Calibration::OnStart() {
  if (!clicks) {
    spdlog::warn("Calibration: no click source in the scene; nothing to tap along to");
    return;
  }
  // START during a run begins again: the clip goes back to zero and emplace replaces the old run
  // with its taps, so clock and run start together.
  clicks->SetClip(clickTrack_);
  clicks->SetLoop(false);
  clicks->SetVolume(1.0f);
  clicks->SetTime(0);
  clicks->Play();
  run_.emplace(FirstTapClick(), BeatSeconds());
  SetStatus("Tap on each low click: 0 / 16");
}

void Calibration::OnTap() {
  // Taps before START or after the run has finished don't count.
  if (!run_) return;
  run_->Tap(Heard());
  SetStatus("Tap on each low click: " + std::to_string(run_->taps()) + " / 16");
}

void Calibration::OnStep(int milliseconds) {
  SetOffset(offsetMs_ + milliseconds);
}

void Calibration::OnSlide(float designX) {
  if (!track) return;
  const engine::Rect rect = engine::DesignRect(*track);
  if (rect.width <= 0) return;
  const double share = std::clamp((designX - rect.x) / rect.width, 0.0f, 1.0f);
  const double ms = songs::kMinAudioOffsetMs + share * (songs::kMaxAudioOffsetMs - songs::kMinAudioOffsetMs);
  // Rounds to the nearest step: a share of 0.58 on -200..+200 is 32 ms, 6.4 steps, so 30 ms. A
  // finger beyond either end gives that end's value.
  SetOffset(static_cast<int>(std::lround(ms / kStepMs)) * kStepMs);
}

void Calibration::OnSave() {
  songs::StoreAudioOffsetMs(offsetMs_);
  if (player) player->SetAudioOffset(offsetMs_ / 1000.0);
  spdlog::info("Audio offset saved: {} ms", offsetMs_);
  SetStatus("Saved: beats now come " + Signed(offsetMs_) + " later");
}

void Calibration::OnClose() {
  Hide();
}

void Calibration::Update() {
  Popup::Update();
  if (!states.create) return;
  if (run_ && run_->Finished(Heard())) Finish();
}

void Calibration::Finish() {
  // Result and tap count are read before the reset, which destroys the run they come from.
  const auto result = run_->OffsetMs();
  const int taps = run_->taps();
  run_.reset();
  if (!result) {
    spdlog::info("Calibration: {} taps near the clicks are too few; the offset stays {} ms", taps, offsetMs_);
    SetStatus("Too few taps on the clicks; tap START to try again");
    return;
  }
  SetOffset(*result);
  SetStatus("You tap " + Signed(*result) + " off the click: SAVE to keep it");
}

void Calibration::SetOffset(int milliseconds) {
  // Every change passes through here, so buttons, slider and measured result all stay in range.
  // Nothing is stored until OnSave.
  offsetMs_ = std::clamp(milliseconds, songs::kMinAudioOffsetMs, songs::kMaxAudioOffsetMs);
  if (value) value->SetText(Signed(offsetMs_));
  if (knob && track) {
    const engine::Rect rect = engine::DesignRect(*track);
    auto* transform = knob->rect();
    if (transform && rect.width > 0) {
      // The cast keeps this from being an integer division. For 35 ms the share is 235 / 400 =
      // 0.5875, which puts the knob 0.0875 of the track's width right of the middle; 0 ms is the
      // middle.
      const float share = static_cast<float>(offsetMs_ - songs::kMinAudioOffsetMs) /
                          (songs::kMaxAudioOffsetMs - songs::kMinAudioOffsetMs);
      transform->anchoredPosition.x = (share - 0.5f) * rect.width;
    }
  }
}

void Calibration::SetStatus(const std::string& text) {
  if (status) status->SetText(text);
}

}  // namespace vok::application::popups
