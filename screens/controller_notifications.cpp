// ControllerNotifications: the one-at-a-time rule. A request that arrives while a banner is
// leaving waits for that leave instead of starting a second one.
#include "screens/controller_notifications.h"

#include "engine/game_object.h"
#include "screens/notification.h"

namespace vok::application::entities {

popups::Notification* ControllerNotifications::BannerOf(Type type) const {
  switch (type) {
    case Type::SCORE:
      return score;
    case Type::COLOR:
      return color;
    case Type::MISSION:
      return mission;
    case Type::ENDLESS:
      return endless;
    default:
      return current;
  }
}

void ControllerNotifications::Hide(Action action) {
  if (!current || !current->states.create) {
    if (action) action();
    return;
  }
  // Already on its way out (its own leave after the stay): wait for that one.
  if (current->GetTween("tween.hide").IsValid()) {
    current->AfterHide(std::move(action));
    return;
  }
  current->Hide(std::move(action));
}

void ControllerNotifications::Show(Type type) {
  waiting_ = type;
  if (leaving_) return;
  leaving_ = true;
  Hide([this] {
    leaving_ = false;
    popups::Notification* next = BannerOf(waiting_);
    waiting_ = Type::NONE;
    current = next;
    if (!current) return;
    if (layer) layer->SetActive(true);
    current->Show();
  });
}

void ControllerNotifications::Connect() {
  for (popups::Notification* banner : {score, color, mission, endless}) {
    if (!banner) continue;
    banner->gone = [this] {
      const bool up = current && current->states.create;
      if (layer && !leaving_ && !up) layer->SetActive(false);
    };
  }
}

}  // namespace vok::application::entities
