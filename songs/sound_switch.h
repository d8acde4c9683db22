// SoundSwitch: the on/off state behind the music, sound and vibration switches: read from
// storage on first use, toggled and stored on every change. ENABLE is 0, so a fresh install
// starts with everything on.
#pragma once

#include <optional>
#include <string_view>

namespace vok {

enum class SwitchState : int { ENABLE = 0, DISABLE = 1 };

class SoundSwitch {
 public:
  explicit constexpr SoundSwitch(std::string_view key) : key_(key) {}

  [[nodiscard]] SwitchState state();
  [[nodiscard]] bool enabled() { return state() == SwitchState::ENABLE; }
  // Flips the state, stores it under the key and saves the storage; returns the new state.
  SwitchState Toggle();
  // Forgets the cached value, so the next read goes to storage again (a new player store).
  void Reload() { state_.reset(); }

 private:
  std::string_view key_;
  std::optional<SwitchState> state_;
};

}  // namespace vok
