// Present: the gems always go through the gem reward popup, which owns the one-credit rule; this
// popup only decides when a gift is paid and what the player may do next.
#include "screens/present.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/button.h"
#include "core/controller.h"
#include "core/math.h"
#include "core/node_accessors.h"
#include "platform/ad.h"
#include "platform/tracker.h"
#include "screens/currency_promotion.h"
#include "screens/process.h"

namespace vok::application::popups {

namespace {

using engine::Ease;
using platform::Ad;
// Pays a timed gift and then offers to double it for a video. CustomShow keeps the buttons hidden
// while Pay hands the gems to the reward popup, and the callback passed to Pay decides what
// follows: buttons after the first gift, closing after the second. OnAction requests the video,
// and a granted one makes OnVideo close the popup and show it again as SECOND, which pays the same
// amount once more.
constexpr int kPresentPictures = 6;
constexpr float kElastic = 0.6f;

}  // namespace

void Present::OnStart() {
  Popup::OnStart();
  if (decoration2)
    Node_Misc::SetTexture(*decoration2, "present." + std::to_string(Math::Random(1, kPresentPictures)));
}

void Present::Show(Type shown) {
  // Refused while the popup is up, before `type` is touched, so a gift being shown keeps its type.
  if (states.create) {
    spdlog::info("Timed gift: the gift popup is already up");
    return;
  }
  type = shown;
  Popup::Show();
}

bool Present::CustomShow() {
  Create(true);
  OnShow();
  ShowButtons(false);
  if (decoration2) {
    decoration2->StopTweens(false);
    decoration2->Create(true);
    Node_Scale::Set(*decoration2, 0);
    decoration2->Sequence(
        {decoration2->Delay(0.2f), decoration2->Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  }
  if (type == Type::SECOND)
    Pay([this] { Hide(); });
  else
    Pay([this] { ShowButtons(true); });
  return true;
}

void Present::Pay(Action done) {
  CurrencyPromotion* reward = controller ? controller->popups.currency.promotion : nullptr;
  if (!reward) {
    spdlog::error("Timed gift: no gem reward popup in the scene; {} gems not paid", kGift);
    // Still called though nothing was paid. Without it the popup would stay up with its buttons
    // hidden and no way to close it.
    done();
    return;
  }
  platform::Tracker::CurrencyIncome::Send(platform::Tracker::CurrencyIncomeType::hourly, kGift);
  // The callback is handed over, so the buttons or the closing wait for the reward popup to call
  // it.
  reward->Show(kGift, std::move(done), title);
}

void Present::ShowButtons(bool shown) {
  for (vok::entities::Button* button : {buttons.action, buttons.close}) {
    if (!button) continue;
    if (shown) {
      button->Create(true);
      button->interactable = true;
    } else {
      // Turned off as well as hidden, and turned on again in the branch above; both have to change
      // together.
      button->interactable = false;
      button->Destroy(true);
    }
  }
}

void Present::OnAction() {
  // `requesting_` holds from the tap until OnVideo, so a second tap cannot start another video.
  if (!states.create || requesting_) return;
  requesting_ = true;
  Ad::rewardType = Ad::RewardType::currency;
  Ad::Show(
      Ad::Type::INCENTIVIZED, [this](bool granted) { OnVideo(granted); },
      [this](bool waiting) { OnWaiting(waiting); });
}

void Present::OnVideo(bool granted) {
  requesting_ = false;
  if (!granted) {
    spdlog::info("Timed gift: the video was not watched to the end; the gift is not doubled");
    return;
  }
  if (!states.create) return;
  // The doubled part shows again from the start, without buttons, and closes by itself.
  Destroy(true);
  OnHide();
  // Show returns early while the popup is up, so it has to be destroyed first. SECOND brings no
  // buttons, which limits the doubling to once.
  Show(Type::SECOND);
}

void Present::OnWaiting(bool waiting) {
  Process* process = controller ? controller->popups.process : nullptr;
  if (!process) return;
  if (waiting)
    process->Show();
  else
    process->Destroy(true);
}

void Present::OnClose() {
  // Closing is blocked while a video is requested, because OnVideo doubles the gift just for a
  // popup that is still up.
  if (requesting_) return;
  Hide();
}

bool Present::CustomHide() {
  ShowButtons(false);
  // Stops the picture's pop-in, which may still be in its 0.2 s delay or 0.6 s scale when the
  // popup closes.
  if (decoration2) decoration2->StopTweens(false);
  Destroy(true);
  OnHide();
  return true;
}

}  // namespace vok::application::popups
