// Notification: the drop-in and the leave, on the banner's own tween sequences.
#include "screens/notification.h"

#include "core/node_accessors.h"

namespace vok::application::popups {

namespace {
// Moves the banner in and out with one tween sequence for each direction. The drop-in's sequence
// ends by calling Hide itself, so a single Show leads through to the leave, 2 s in all (0.6 + 1 +
// 0.4).
constexpr float kElasticPeriod = 0.6f;
}

bool Notification::CustomShow() {
  StopTweens(false);
  Create(true);
  Node_Position::Set(*this, {0, kHiddenY, 0});
  Sequence({Move(kDropTime, 0, kShownY, 0).SetEase(engine::Ease::OUT_ELASTIC, 0, kElasticPeriod),
            Delay(kStay), Finish([this] {
              OnShow();
              Hide();
            })});
  return true;
}

bool Notification::CustomHide() {
  // Also cancels a drop-in or stay cut short by an early hide, whose Finish would otherwise run
  // OnShow and Hide later.
  StopTweens(false);
  Sequence({Name("tween.hide"),
            Move(kLeaveTime, 0, kHiddenY, 0).SetEase(engine::Ease::IN_ELASTIC, 0, kElasticPeriod),
            Finish([this] {
              Destroy(true);
              OnHide();
              // Comes last, so the banner is already destroyed and its hide callbacks have run
              // when `gone` is called.
              if (gone) gone();
            })});
  return true;
}

}  // namespace vok::application::popups
