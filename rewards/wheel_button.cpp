#include "rewards/wheel_button.h"

#include <string>
#include <vector>

#include "core/storage.h"
#include "core/text_node.h"
#include "core/times.h"
#include "engine/game_object.h"
#include "rewards/wheel_time.h"

namespace vok::application::buttons {

void Wheel::OnEnable() {
  state_ = State::NONE;
  // Before the storage is open (the scene being built) there is no stamp to read.
  if (!Storage::Bound()) return;
  rewards::WheelTime::Clamp();
  ChangeState(rewards::WheelTime::IsFree() ? State::ENABLE : State::DISABLE);
}

void Wheel::ChangeState(State state) {
  if (state == state_) return;
  state_ = state;
  OnStateChanged();
}

void Wheel::OnStateChanged() {
  if (stateEnable) stateEnable->SetActive(state_ == State::ENABLE);
  if (stateDisable) stateDisable->SetActive(state_ == State::DISABLE);
  shown_ = -1;
  if (state_ == State::DISABLE) ShowTimeLeft();
}

void Wheel::Update() {
  if (state_ == State::NONE) OnEnable();
  if (state_ == State::ENABLE) UpdateEnable();
  if (state_ == State::DISABLE) UpdateDisable();
}

void Wheel::UpdateEnable() {
  if (!rewards::WheelTime::IsFree()) ChangeState(State::DISABLE);
}

void Wheel::UpdateDisable() {
  if (rewards::WheelTime::IsFree()) return ChangeState(State::ENABLE);
  ShowTimeLeft();
}

void Wheel::ShowTimeLeft() {
  const int left = rewards::WheelTime::Left();
  if (!timeLeft || left == shown_ || left <= 0) return;
  shown_ = left;
  // Whole minutes: the cool-down is an hour at most, so it starts at 60:00 and fits the button.
  timeLeft->SetData(std::vector<std::string>{Times::Decorate(left / 60), Times::Decorate(left % 60)});
}

}  // namespace vok::application::buttons
