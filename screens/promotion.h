// Promotion: the once-a-day screen. The lose sequence offers it when the device is offline and a
// day has passed; it shows seven day cards with the current one lit and pays that day's gems
// through the gem reward popup when its close button comes in.
#pragma once

#include <array>

#include "core/application_screen.h"
#include "engine/math.h"

namespace vok::entities {
class Button;
}

namespace vok::application::screens {

// Contract:
// - State() is 1 when a new day is due (more than 24 hours since "promotion.time").
// - Each show that starts a new day lights that day's card and pays 20 x day gems (reported as a
//   daily income) once, when the close button comes in, or at the latest when the screen hides.
//   A show on the same day pays nothing.
// - OnClose hides the screen, then starts a new attempt when it came from a run, else goes to
//   the menu.
class Promotion : public Screen {
 public:
  struct Buttons {
    vok::entities::Button* close = nullptr;
  };
  static constexpr int kGemsPerDay = 20;
  static constexpr float kCloseDelay = 3.25f;  // after the panel has come in

  Buttons buttons;
  Node* background = nullptr;       // the sliding panel
  std::array<Node*, 7> elements{};  // the day cards, day 1 first
  engine::Color lit{1, 1, 1, 1};    // the current day's card
  engine::Color unlit{1, 1, 1, 0.3f};
  float slideFrom = 1080;  // the panel comes in from the right edge
  int index = 0;           // the day shown, 1 to 7

  [[nodiscard]] virtual int State() const;
  bool CustomShow() override;
  bool CustomHide() override;
  void OnShow() override;
  void OnHide() override;
  // Once the panel is in: the close button comes in, and with it the day's gems.
  virtual void OnComplete();
  virtual void OnClose();
  [[nodiscard]] virtual int GetIndex() const { return index; }

 private:
  void LightDay();
  void Pay();
  int pending_ = 0;  // gems of a new day not paid yet
  bool leaving_ = false;
  engine::Vec3 closeHome_{0, 0, 0};
  bool closeHomeKnown_ = false;
};

}  // namespace vok::application::screens
