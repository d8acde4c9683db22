// StorageNotice: tells the player, once per start of the game, that the device's storage is
// full. Nothing is lost meanwhile: the values stay in memory and every later save tries again;
// the notice says so for a few seconds and goes.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace vok::application::screens {

// Contract:
// - Show() activates `panel` (on the object the notice sits on) for `seconds` of unscaled time,
//   so an open ad, which stops game time, does not hold it up.
// - The scene hands Show() to Storage::OnFirstSaveFailure, which runs it at most once.
class StorageNotice final : public engine::Behaviour {
 public:
  static constexpr const char* kText = "Storage full: your progress is kept and saved once there is room";

  engine::GameObject* panel = nullptr;  // not owned; hidden until Show()
  float seconds = 6;

  void Show();
  void Update() override;
  [[nodiscard]] bool showing() const { return left_ > 0; }

 private:
  float left_ = 0;
};

}  // namespace vok::application::screens
