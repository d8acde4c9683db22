// buttons::Wheel: the menu's lucky wheel button and its free-spin indicator. It shows one look
// while a free spin is waiting and another while the cool-down runs, and changes on the frame
// the cool-down ends.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace vok::application::buttons {

class Wheel : public engine::Behaviour {
 public:
  enum class State : std::int32_t { NONE = 0, ENABLE = 1, DISABLE = 2 };

  engine::GameObject* stateEnable = nullptr;   // shown while a free spin is waiting
  engine::GameObject* stateDisable = nullptr;  // shown while the cool-down runs

  void OnEnable() override;
  void Update() override;
  void ChangeState(State state);
  [[nodiscard]] State state() const { return state_; }

 private:
  void OnStateChanged();
  void UpdateEnable();
  void UpdateDisable();
  State state_ = State::NONE;
};

}  // namespace vok::application::buttons
