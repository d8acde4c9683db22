// buttons::Wheel: the menu's lucky wheel button and its free-spin indicator. It shows one look
// while a free spin is waiting and, while the cool-down runs, the time left to the next free
// spin, and changes on the frame the cool-down ends.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace vok::entities {
class Text;
}

namespace vok::application::buttons {

class Wheel : public engine::Behaviour {
 public:
  enum class State : std::int32_t { NONE = 0, ENABLE = 1, DISABLE = 2 };

  engine::GameObject* stateEnable = nullptr;   // shown while a free spin is waiting
  engine::GameObject* stateDisable = nullptr;  // shown while the cool-down runs
  // On stateDisable: minutes and seconds to the next free spin ("^1:^2"), so the button never
  // promises a spin the player would have to pay a video for.
  vok::entities::Text* timeLeft = nullptr;

  void OnEnable() override;
  void Update() override;
  void ChangeState(State state);
  [[nodiscard]] State state() const { return state_; }

 private:
  void OnStateChanged();
  void UpdateEnable();
  void UpdateDisable();
  void ShowTimeLeft();
  State state_ = State::NONE;
  int shown_ = -1;  // the seconds left last written
};

}  // namespace vok::application::buttons
