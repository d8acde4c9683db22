// ControllerNotifications and Notification: the short banners that drop in from the top edge
// during a run (a new best score, a completed mission). Only one is up at a time: a new one
// first sends the current one away.
#pragma once

#include <functional>

#include "core/application_popup.h"
#include "core/entity.h"

namespace vok::application::popups {

// Drops in to (0, -150) from (0, 100) over 0.6 s, stays a second, then leaves by itself; a hide
// cancels the pending leave and goes at once.
class Notification : public Popup {
 public:
  bool CustomShow() override;
  bool CustomHide() override;
};

}  // namespace vok::application::popups

namespace vok::application::entities {

class ControllerNotifications : public Entity {
 public:
  enum class Type { NONE = 0, SCORE = 1, COLOR = 2, MISSION = 3, ENDLESS = 4 };

  popups::Notification* score = nullptr;
  popups::Notification* color = nullptr;
  popups::Notification* mission = nullptr;
  popups::Notification* endless = nullptr;
  popups::Notification* current = nullptr;  // the banner last shown

  // Sends the current banner away, then shows the one of `type` (NONE or an unknown type shows
  // the previous one again).
  virtual void Show(Type type);
  // Hides the current banner and runs `action` once it is gone (at once when none is up).
  virtual void Hide(std::function<void()> action);

 private:
  [[nodiscard]] popups::Notification* Of(Type type) const;
};

}  // namespace vok::application::entities
