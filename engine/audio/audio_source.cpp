// AudioSource: keeps its settings itself and mirrors them onto its voice, so that a source made
// before it joins a scene (or in a scene without sound) still reports what it was given.
#include "engine/audio/audio_source.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

AudioSource::~AudioSource() {
  // The owner is being torn down: only the cached mixer may be touched here.
  if (mixer_) mixer_->ReleaseVoice(voice_);
}

// Only a mixer that was found is kept. A source not yet in a scene looks again on the next call
// that needs one.
bool AudioSource::FindMixer() {
  if (!mixer_) {
    Scene* scene = gameObject().scene();
    mixer_ = scene ? scene->context().mixer : nullptr;
  }
  return mixer_ != nullptr;
}

// A fresh voice has the mixer's defaults, so everything set before it existed is pushed here. If
// no voice was free, the id stays null and the next call tries again.
bool AudioSource::EnsureVoice() {
  if (voice_.valid()) return true;
  if (!FindMixer()) return false;
  voice_ = mixer_->CreateVoice();
  if (!voice_.valid()) return false;
  mixer_->SetClip(voice_, clip_);
  mixer_->SetPitch(voice_, pitch_);
  mixer_->SetLoop(voice_, loop_);
  PushVolume();
  return true;
}

// Mute changes only what the mixer is told; volume_ survives, so unmuting brings the old level
// back.
void AudioSource::PushVolume() {
  if (mixer_) mixer_->SetVolume(voice_, mute_ ? 0.0f : volume_);
}

bool AudioSource::CanPlay() const {
  return enabled && gameObject().activeInHierarchy();
}

void AudioSource::Awake() {
  EnsureVoice();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::SetClip(AudioClip clip) {
  clip_ = std::move(clip);
  // Without a voice the id is null and the mixer ignores it; EnsureVoice hands over clip_ later.
  if (mixer_) mixer_->SetClip(voice_, clip_);
}

void AudioSource::SetVolume(float volume) {
  // NaN is tested first because std::clamp would let it through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  PushVolume();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 16.0f);
  if (mixer_) mixer_->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (mixer_) mixer_->SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  PushVolume();
}

void AudioSource::Play() {
  if (!CanPlay()) {
    spdlog::debug("audio source on \"{}\": Play while inactive ignored", gameObject().name);
    return;
  }
  if (EnsureVoice()) mixer_->Play(voice_);
}

void AudioSource::Pause() {
  if (mixer_) mixer_->Pause(voice_);
}

void AudioSource::UnPause() {
  // Only resuming asks CanPlay; Pause and Stop go through on an inactive source too.
  if (mixer_ && CanPlay()) mixer_->UnPause(voice_);
}

void AudioSource::Stop() {
  if (mixer_) mixer_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
  return mixer_ && mixer_->IsPlaying(voice_);
}

double AudioSource::time() const {
  return mixer_ ? mixer_->Position(voice_) : 0.0;
}

void AudioSource::SetTime(double seconds) {
  // Takes a voice even before the first Play, which then starts from the position set here.
  if (EnsureVoice()) mixer_->Seek(voice_, seconds);
}

double AudioSource::heardTime() const {
  if (!mixer_) return 0.0;
  // Latency is in output seconds and the position in clip seconds, hence the factor: 0.05 s
  // buffered at pitch 2 is 0.1 s of the clip.
  return std::max(0.0, mixer_->Position(voice_) - mixer_->OutputLatency() * pitch_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (!CanPlay() || clip.empty() || !FindMixer()) return;
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  // The returned id is dropped, so later volume changes, Pause or Stop on this source do not reach
  // the one-shot. The mixer caps the product at 1.
  mixer_->PlayOneShot(clip, mute_ ? 0.0f : volume_ * scale, pitch_);
}

}  // namespace engine
