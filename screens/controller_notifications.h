// ControllerNotifications: the in-game banners, one at a time. A new banner first sends the one
// on screen away; the new one drops in once that one has gone.
#pragma once

#include <functional>

#include "core/entity.h"

namespace engine {
class GameObject;
}
namespace vok::application::popups {
class Notification;
}

namespace vok::application::entities {

class ControllerNotifications : public Entity {
 public:
  enum class Type { NONE = 0, SCORE = 1, COLOR = 2, MISSION = 3, ENDLESS = 4 };
  using Action = std::function<void()>;

  // The banners of each kind; any may be absent.
  popups::Notification* score = nullptr;
  popups::Notification* color = nullptr;
  popups::Notification* mission = nullptr;
  popups::Notification* endless = nullptr;
  popups::Notification* current = nullptr;  // the banner last shown
  // The layer the banners sit in: active only while one is up, so an idle layer is never
  // listed as shown. May be absent.
  engine::GameObject* layer = nullptr;

  // The current banner leaves (if it is up), then `action` runs; at once when none is up.
  virtual void Hide(Action action);
  // The current banner leaves, then the banner of `type` (NONE or an unknown kind: the last one
  // again) becomes the current one and drops in. Requests made while one leaves replace each
  // other: the last one wins.
  virtual void Show(Type type);
  // Wires each banner's end to the layer; the scene calls it once the banners are set.
  void Connect();

 private:
  [[nodiscard]] popups::Notification* BannerOf(Type type) const;
  bool leaving_ = false;
  Type waiting_ = Type::NONE;
};

}  // namespace vok::application::entities
