// PresentButton: the pulse and the shake are computed from a phase each frame rather than run as
// tweens, so they never fight the button's own press feedback on the same transform.
#include "rewards/present_button.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/storage.h"
#include "core/text_node.h"
#include "core/times.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/ad.h"
#include "rewards/present_schedule.h"
#include "screens/present.h"
#include "songs/music.h"

namespace vok::application::buttons {

namespace {

constexpr double kBeat = 0.1;       // each half of a pulse beat
constexpr int kBeats = 3;           // pulses before the rest
constexpr double kRest = 2.0;       // the pause after them
constexpr float kPeak = 1.3f;       // scale at a pulse's peak
constexpr double kShakeStep = 0.1;  // the shake's four moves
constexpr float kShake[] = {10, -20, 20, -10};

float FrameDelta(const engine::GameObject& object) {
  const engine::Scene* scene = object.scene();
  return scene && scene->context().time ? scene->context().time->deltaTime : 0.0f;
}

void SetScale(engine::GameObject* object, float scale) {
  if (object) object->transform().localScale = {scale, scale, 1};
}

}  // namespace

float PresentButton::PulseScale(double phase) {
  const double cycle = 2 * kBeat * kBeats + kRest;
  const double t = std::fmod(phase, cycle);
  if (t >= 2 * kBeat * kBeats) return 1;
  // Up to the peak in one beat, back in the next.
  const double inBeat = std::fmod(t, 2 * kBeat) / kBeat;
  const double rise = inBeat < 1 ? inBeat : 2 - inBeat;
  return 1 + (kPeak - 1) * static_cast<float>(rise);
}

void PresentButton::OnEnable() {
  if (state_ == State::NORMAL) return OnNormal();
  if (state_ == State::ACTIVE) return OnActive();
  Begin();
}

void PresentButton::Begin() {
  // Before the storage is open (the scene being built) there is nothing to count down from.
  if (!Storage::Bound()) return;
  rewards::PresentSchedule::Clamp();
  const int due = rewards::PresentSchedule::GetTime();
  if (due < Times::Now() && due > 0) return ChangeState(State::ACTIVE);
  if (due < Times::Now()) rewards::PresentSchedule::ChangeTime();  // the first interval
  ChangeState(State::NORMAL);
}

void PresentButton::ChangeState(State state) {
  if (state == state_) return;
  state_ = state;
  if (state == State::ACTIVE) OnActive();
  if (state == State::NORMAL) OnNormal();
}

void PresentButton::OnNormal() {
  SetScale(pulse, 1);
  shown_ = -1;
  if (text1) {
    text1->gameObject().SetActive(true);
    UpdateNormal();
  }
  if (text2) text2->SetActive(false);
}

void PresentButton::OnActive() {
  phase_ = 0;
  if (text1) text1->gameObject().SetActive(false);
  if (text2) text2->SetActive(true);
}

void PresentButton::Update() {
  const float delta = FrameDelta(gameObject());
  if (state_ == State::NONE) Begin();
  if (shake_ >= 0) Shake(delta);
  if (state_ == State::NORMAL) UpdateNormal();
  if (state_ == State::ACTIVE) UpdateActive(delta);
}

void PresentButton::UpdateNormal() {
  const int due = rewards::PresentSchedule::GetTime();
  const int left = due - Times::Now();
  if (left < 0) return ChangeState(State::ACTIVE);
  if (!text1 || left == shown_) return;
  shown_ = left;
  // Whole minutes, so the hour-long steps start at 60:00.
  text1->SetData(
      std::vector<std::string>{Times::Decorate(left / 60), Times::Decorate(Times::SecondsLeft(due))});
}

void PresentButton::UpdateActive(float delta) {
  const double before = phase_;
  phase_ += delta;
  SetScale(pulse, PulseScale(phase_));
  // A sound on each peak, only where the menu's silence is not expected: after a run.
  const auto* controller = Controller::Instance;
  if (!controller || controller->state != Controller::State::FINISH) return;
  const double cycle = 2 * kBeat * kBeats + kRest;
  engine::AudioSource* sounds[] = {audio.active1, audio.active2, audio.active3};
  for (int beat = 0; beat < kBeats; ++beat) {
    const double peak = (2 * beat + 1) * kBeat;
    if (std::fmod(before, cycle) < peak && std::fmod(phase_, cycle) >= peak) audio::Sound::Play(sounds[beat]);
  }
}

void PresentButton::Shake(float delta) {
  auto* rect = gameObject().rect();
  if (!rect) return;
  if (shake_ == 0) originX_ = rect->anchoredPosition.x;
  shake_ += delta;
  const int move = static_cast<int>(shake_ / kShakeStep);
  if (move >= 4) {
    rect->anchoredPosition.x = originX_;
    shake_ = -1;
    return;
  }
  // Eased in along each move, from where the last one ended.
  float from = 0;
  for (int i = 0; i < move; ++i) from += kShake[i];
  const double t = (shake_ - move * kShakeStep) / kShakeStep;
  const float eased = 1 - static_cast<float>(std::cos(t * 1.5707963267948966));
  rect->anchoredPosition.x = originX_ + from + kShake[move] * eased;
}

void PresentButton::OnPointerClick() {
  if (state_ == State::NORMAL) {
    if (shake_ < 0) shake_ = 0;
    audio::Sound::Play(audio.normal);
    return;
  }
  if (state_ != State::ACTIVE) return;
  rewards::PresentSchedule::ChangeTime();
  ChangeState(State::NORMAL);
  platform::Ad::Hide(platform::Ad::Type::SQUARE);
  if (popup)
    popup->Show(popups::Present::Type::FIRST);
  else
    spdlog::error("Timed gift: no gift popup in the scene; the interval restarted without a gift");
}

}  // namespace vok::application::buttons
