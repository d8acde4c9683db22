// Music and Sound: the player's music and sound-effect switches, and the play operations that
// consult them so callers never test a switch themselves. Music also owns the volume fade the
// song player uses, and mutes or unmutes every source of the scene when it is toggled. Music off
// is silence, not a stopped song: sources play on muted, so the song's clock and beats run.
#pragma once

#include <functional>

#include "songs/sound_switch.h"

namespace engine {
class AudioSource;
class Transform;
class Scene;
class TweenManager;
}  // namespace engine

namespace vok::audio {

class Music {
 public:
  using State = SwitchState;
  using FadeAction = std::function<void(engine::AudioSource&)>;

  [[nodiscard]] static State state() { return switch_.state(); }
  [[nodiscard]] static bool enabled() { return switch_.enabled(); }

  // Sets volume and pitch as given and starts the source, muted while music is off.
  static void Play(engine::AudioSource* source, float volume, float pitch);
  // Moves the source to the anchor's position and plays it, muted while music is off.
  static void Play(const engine::Transform* anchor, engine::AudioSource* source);
  static void Stop(engine::AudioSource* source);
  // Toggles: off mutes every audio source of `scene` (active or not, effects too; their clocks
  // run on), on unmutes them all. Stores "states.music", saves, returns the new state.
  static State ChangeState(engine::Scene* scene);

  // A silent source is first started at volume 1, pitch 1 (muted while music is off); its
  // volume is set to `start` and eased (in-out sine) to `finish` over `time` seconds
  // on the scene's tweens, and `action` runs with the source at the end. A new fade of the same
  // source replaces the one still running (whose action then never runs).
  static void Fade(engine::AudioSource* source, float time, float start, float finish,
                   FadeAction action = {});

  // Reads the stored state again (tests, a new player store).
  static void Reload() { switch_.Reload(); }

 private:
  static inline SoundSwitch switch_{"states.music"};
};

class Sound {
 public:
  using State = SwitchState;

  [[nodiscard]] static State state() { return switch_.state(); }
  [[nodiscard]] static bool enabled() { return switch_.enabled(); }

  // Nothing for a null source or while sound is off; otherwise sets volume (if > -1) and pitch
  // (if > -1) and plays.
  static void Play(engine::AudioSource* source, float volume = -1, float pitch = -1);
  static void Play(const engine::Transform* anchor, engine::AudioSource* source);
  // Stops whatever the switch says.
  static void Stop(engine::AudioSource* source);
  // Toggles, stores "states.sound", saves, returns the new state.
  static State ChangeState();
  static void Reload() { switch_.Reload(); }

 private:
  static inline SoundSwitch switch_{"states.sound"};
};

}  // namespace vok::audio
