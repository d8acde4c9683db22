#include "rewards/wheel_button.h"

#include "core/storage.h"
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
  if (rewards::WheelTime::IsFree()) ChangeState(State::ENABLE);
}

}  // namespace vok::application::buttons
