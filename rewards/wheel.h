// Wheel: the lucky wheel screen of the WHEEL state. A free spin once the hour's cool-down has
// run out, a spin for a rewarded video at any other time, and the countdown between the two.
#pragma once

#include <cstdint>

#include "core/application_screen.h"
#include "engine/math.h"
#include "rewards/wheel_prize.h"

namespace vok::entities {
class Button;
}

namespace vok::application::entities {
class DisplayWheel;
}

namespace vok::application::screens {

// Contract:
// - Shows the free-spin layout (free-spin button, wheel at `wheelFreeY`) while "wheel.time" has
//   passed, else the cool-down layout (video-spin button, countdown, wheel at `wheelCooldownY`);
//   after a spin it is always the cool-down layout, and the countdown running out switches it
//   to the free-spin layout by itself (OnReset).
// - A spin restarts the hour and grants its prize in one commit as it starts; the prize is
//   presented once the disc stops (WheelPrize).
// - OnAction2 asks for a rewarded video: watched to the end it spins; otherwise nothing is
//   granted, the button shakes and the screen closes.
// - OnClose hides the screen at once and goes back to the state it came from.
class Wheel : public Screen {
 public:
  struct Buttons {
    vok::entities::Button* close = nullptr;
    vok::entities::Button* action1 = nullptr;  // free spin
    vok::entities::Button* action2 = nullptr;  // spin for a video
  };
  struct Texts {
    Node* title = nullptr;
  };
  enum class Layout : std::int32_t { NONE = 0, FREE = 1, COOLDOWN = 2 };

  Buttons buttons;
  Texts texts;
  Node* background = nullptr;
  Node* decoration = nullptr;
  Node* counter = nullptr;  // holds the countdown
  entities::DisplayWheel* wheel = nullptr;
  float wheelFreeY = 50;
  float wheelCooldownY = 100;

  virtual void OnReset();
  virtual void OnWheelStart();
  virtual void OnWheelFinish(rewards::WheelPrize::Type type, int parameter);
  virtual void OnClose();
  virtual void OnAction1();
  virtual void OnAction2();
  bool CustomShow() override;
  bool CustomHide() override;
  void OnHide() override;

  // A spin, a video request or the relayout after a spin is under way.
  [[nodiscard]] bool Busy() const;
  [[nodiscard]] Layout layout() const { return layout_; }

 private:
  struct Homes {
    bool known = false;
    engine::Vec3 title, close, decoration, action1, action2, counter, wheel;
  };
  void RememberHomes();
  void Spin();
  void OnVideo(bool granted);
  void OnWaiting(bool waiting);
  void ComeIn(Node* node, engine::Vec3 home, float rise, float delay, bool clickable);
  void GoOut(Node* node, bool named);
  void MoveWheel(float y, bool animated);
  void ShowCooldown();

  Homes homes_;
  Layout layout_ = Layout::NONE;
  rewards::WheelPrize prize_;
  bool requesting_ = false;
  bool settling_ = false;  // from a spin's start until the cool-down layout is back
};

}  // namespace vok::application::screens
