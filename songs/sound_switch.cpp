// SoundSwitch on Storage. Any stored value other than 1 reads as on, so a damaged value never
// silences the game for good.
#include "songs/sound_switch.h"

#include "core/storage.h"

namespace vok {

SwitchState SoundSwitch::state() {
  if (!state_) state_ = Storage::GetInt(key_) == 1 ? SwitchState::DISABLE : SwitchState::ENABLE;
  return *state_;
}

SwitchState SoundSwitch::Toggle() {
  state_ = state() == SwitchState::ENABLE ? SwitchState::DISABLE : SwitchState::ENABLE;
  Storage::SetInt(key_, static_cast<int>(*state_));
  Storage::Save();
  return *state_;
}

}  // namespace vok
