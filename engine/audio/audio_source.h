// AudioSource: the component that plays a clip from a scene object, on one mixer voice of its own
// taken from the scene's context. Effects that overlap go through PlayOneShot, which needs no voice.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/component.h"

namespace engine {

// Contract:
// - The voice is taken when the source awakes in a scene whose context has a mixer, and released
//   when the source is destroyed; the mixer must outlive the scene. Without a mixer every call is
//   harmless and playback reports not playing.
// - Play, PlayOneShot and playOnAwake act only while the object is active and the source enabled;
//   deactivating the object stops the source. Play/Pause/UnPause/Stop follow the Mixer's voice states.
// - Volume, pitch, loop and mute may be set at any time and apply at once; mute keeps the clock going.
class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // Changing the clip stops the source.
  void SetClip(AudioClip clip);
  [[nodiscard]] const AudioClip& clip() const { return clip_; }
  void SetVolume(float volume);  // 0..1
  [[nodiscard]] float volume() const { return volume_; }
  void SetPitch(float pitch);  // playback rate, 0..16
  [[nodiscard]] float pitch() const { return pitch_; }
  void SetLoop(bool loop);
  [[nodiscard]] bool loop() const { return loop_; }
  void SetMute(bool mute);
  [[nodiscard]] bool mute() const { return mute_; }
  // Start playing each time the object becomes active.
  bool playOnAwake = false;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  [[nodiscard]] bool isPlaying() const;
  // Seconds into the clip by the mixer's clock; SetTime seeks (clamped to the clip).
  [[nodiscard]] double time() const;
  void SetTime(double seconds);
  // What the listener hears now: time() less the device's buffered sound, never below 0.
  [[nodiscard]] double heardTime() const;

  // The clip once, over whatever this source plays, at volume() * volumeScale and pitch().
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  [[nodiscard]] bool CanPlay() const;
  // Caches the scene's mixer; false when there is none.
  bool FindMixer();
  // Takes a voice if there is none yet and the scene has a mixer; false when there is none.
  bool EnsureVoice();
  void PushVolume();

  AudioClip clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  Mixer* mixer_ = nullptr;  // the scene's; outlives this source
  VoiceId voice_;
};

}  // namespace engine
