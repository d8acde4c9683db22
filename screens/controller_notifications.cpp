// ControllerNotifications: the banner hand-over and the banners' drop-in and exit.
#include "screens/controller_notifications.h"

#include "core/node_accessors.h"

namespace vok::application::popups {

namespace {
constexpr engine::Vec3 kAbove{0, 100, 0};  // just past the top edge
constexpr engine::Vec3 kShown{0, -150, 0};
}  // namespace

bool Notification::CustomShow() {
  Create(true);
  StopTweens(false);
  Node_Position::Set(*this, kAbove);
  Sequence(
      {Move(0.6f, kShown.x, kShown.y, kShown.z).SetEase(engine::Ease::OUT_ELASTIC), Delay(1), Finish([this] {
         OnShow();
         Hide();
       })});
  return true;
}

bool Notification::CustomHide() {
  StopTweens(false);  // cancels the pending automatic leave
  Sequence({Move(0.4f, kAbove.x, kAbove.y, kAbove.z).SetEase(engine::Ease::IN_ELASTIC), Finish([this] {
              // Hidden first: the hide callback may show this same banner again.
              Destroy(true);
              OnHide();
            })});
  return true;
}

}  // namespace vok::application::popups

namespace vok::application::entities {

popups::Notification* ControllerNotifications::Of(Type type) const {
  switch (type) {
    case Type::SCORE:
      return score;
    case Type::COLOR:
      return color;
    case Type::MISSION:
      return mission;
    case Type::ENDLESS:
      return endless;
    case Type::NONE:
      break;
  }
  return current;
}

void ControllerNotifications::Hide(std::function<void()> action) {
  if (current && current->states.create) {
    current->Hide(std::move(action));
    return;
  }
  if (action) action();
}

void ControllerNotifications::Show(Type type) {
  Hide([this, type] {
    current = Of(type);
    if (current) current->Show();
  });
}

}  // namespace vok::application::entities
