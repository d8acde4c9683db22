// Notification: one in-game banner (a new best score, a reached mission) that drops in from the
// top edge, stays a second and leaves again.
#pragma once

#include <functional>

#include "core/application_popup.h"

namespace vok::application::popups {

// Contract:
// - Show: from just above the top edge down to its place in 0.6 s, a second's stay, then the show
//   callback runs and the banner leaves by itself.
// - Hide: stops whatever it was doing (a pending leave included) and goes back above the edge in
//   0.4 s; then the hide callbacks run and the banner is hidden. A hide during a hide is ignored.
class Notification : public Popup {
 public:
  static constexpr float kHiddenY = 100;  // above the top edge
  static constexpr float kShownY = -230;  // under the gem counter, so a level's gems are seen counting in
  static constexpr float kDropTime = 0.6f;
  static constexpr float kStay = 1.0f;
  static constexpr float kLeaveTime = 0.4f;

  bool CustomShow() override;
  bool CustomHide() override;

  // Runs each time the banner has gone, after its own hide callbacks.
  std::function<void()> gone;
};

}  // namespace vok::application::popups
