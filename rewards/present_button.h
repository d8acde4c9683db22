// PresentButton: the timed gift's button. It counts down to the next gift and, once the gift is
// due, pulses until the player takes it; taking it starts the next interval and opens the gift
// popup. Its logic does not depend on the screen that hosts it.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace vok::entities {
class Text;
}

namespace vok::application::popups {
class Present;
}

namespace vok::application::buttons {

// Contract:
// - On each show: a stored countdown that cannot be is clamped first; a gift already due is
//   ACTIVE at once; a countdown never started starts its first interval (NORMAL).
// - NORMAL shows "MM:SS" left in `text1` and turns ACTIVE when it reaches zero; ACTIVE shows
//   `text2` and pulses `pulse`.
// - OnPointerClick in ACTIVE starts the next interval and shows the popup; in NORMAL it only
//   shakes.
class PresentButton : public engine::Behaviour {
 public:
  enum class State : std::int32_t { NONE = 0, NORMAL = 1, ACTIVE = 2 };
  struct Audio {
    engine::AudioSource *active1 = nullptr, *active2 = nullptr, *active3 = nullptr, *normal = nullptr;
  };

  vok::entities::Text* text1 = nullptr;  // the countdown
  engine::GameObject* text2 = nullptr;   // shown while the gift is ready
  engine::GameObject* pulse = nullptr;   // what scales while the gift is ready
  popups::Present* popup = nullptr;
  Audio audio;

  void OnEnable() override;
  void Update() override;
  void OnPointerClick();

  [[nodiscard]] State state() const { return state_; }
  // Scale of `pulse` at `phase` seconds into the pulse loop: three beats, then a rest.
  [[nodiscard]] static float PulseScale(double phase);

 private:
  void Begin();
  void ChangeState(State state);
  void OnNormal();
  void OnActive();
  void UpdateNormal();
  void UpdateActive(float delta);
  void Shake(float delta);

  State state_ = State::NONE;
  double phase_ = 0;
  double shake_ = -1;  // seconds into the refusal shake; below 0 when not shaking
  int shown_ = -1;     // seconds left last shown, so the text changes once a second
  float originX_ = 0;
};

}  // namespace vok::application::buttons
