// Music and Sound switches. The fade is a tween on the source's volume, targeted at the source
// so that it dies with it.
#include "songs/music.h"

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/tween/tween_manager.h"

namespace vok::audio {

namespace {

void ForEachSource(engine::GameObject& object, const std::function<void(engine::AudioSource&)>& visit) {
  std::vector<engine::AudioSource*> sources;
  object.GetComponents(sources);
  for (engine::AudioSource* source : sources) visit(*source);
  for (const auto& child : object.children()) ForEachSource(*child, visit);
}

void PlaceAndPlay(const engine::Transform* anchor, engine::AudioSource& source) {
  if (anchor) source.transform().SetPosition(anchor->position());
  source.Play();
}

}  // namespace

// Music off is silence, not a different game: the source still plays, muted, so its clock (and
// the beats raised from it) runs on.
void Music::Play(engine::AudioSource* source, float volume, float pitch) {
  if (!source) return;
  source->SetMute(!enabled());
  source->SetVolume(volume);
  source->SetPitch(pitch);
  source->Play();
}

void Music::Play(const engine::Transform* anchor, engine::AudioSource* source) {
  if (!source) return;
  source->SetMute(!enabled());
  PlaceAndPlay(anchor, *source);
}

void Music::Stop(engine::AudioSource* source) {
  if (source) source->Stop();
}

Music::State Music::ChangeState(engine::Scene* scene) {
  const State next = switch_.Toggle();
  if (scene) {
    for (const auto& root : scene->roots())
      ForEachSource(*root, [next](engine::AudioSource& source) { source.SetMute(next == State::DISABLE); });
  }
  return next;
}

void Music::Fade(engine::AudioSource* source, float time, float start, float finish, FadeAction action) {
  if (!source) return;
  if (!source->isPlaying()) Play(source, 1, 1);
  source->SetMute(!enabled());
  source->SetVolume(start);
  engine::Scene* scene = source->gameObject().scene();
  engine::TweenManager* tweens = scene ? scene->context().tweens : nullptr;
  if (!tweens) {
    // No tween engine (a bare object): land on the end value at once.
    source->SetVolume(finish);
    if (action) action(*source);
    return;
  }
  tweens->KillTarget(source);
  tweens->To([source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, finish, time)
      .SetEase(engine::Ease::IN_OUT_SINE)
      .SetTarget(source)
      .OnComplete([source, action = std::move(action)]() mutable {
        auto run = std::move(action);
        if (run) run(*source);
      });
}

void Sound::Play(engine::AudioSource* source, float volume, float pitch) {
  if (!source || !enabled()) return;
  source->SetMute(false);  // the music switch may have muted every source; effects are the sound switch's
  if (volume > -1) source->SetVolume(volume);
  if (pitch > -1) source->SetPitch(pitch);
  source->Play();
}

void Sound::Play(const engine::Transform* anchor, engine::AudioSource* source) {
  if (!source || !enabled()) return;
  source->SetMute(false);
  PlaceAndPlay(anchor, *source);
}

void Sound::Stop(engine::AudioSource* source) {
  if (source) source->Stop();
}

Sound::State Sound::ChangeState() {
  return switch_.Toggle();
}

}  // namespace vok::audio
