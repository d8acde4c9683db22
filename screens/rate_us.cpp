// RateUs: "rate" is written before the popup hides, so a game stopped while the store page or
// the mail opens still remembers the answer.
#include "screens/rate_us.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/canvas.h"
#include "gameplay/counter.h"
#include "platform/device_info.h"
#include "platform/media.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "screens/support_mail.h"
#include "screens/ui_publisher_links.h"
#include "screens/ui_text_field.h"

namespace vok::application::popups {

namespace {

using engine::Ease;
constexpr engine::Color kStarOff = engine::Color::White();
constexpr engine::Color kStarOn{0, 1, 0, 1};
constexpr float kBackdropAlpha = 0.8f;
constexpr float kElastic = 0.6f;
constexpr float kDialogFrom = 1080;  // a screen's width to the right

}  // namespace

// A lastRate of 0 counts as no earlier offer and skips the rate test. Otherwise level 10 after an
// offer at 3 passes with rate 1, but fails with rate 0 or when lastRate is already 10.
bool RateUs::IsOffered(int level, int lastRate, int rate) {
  if (std::find(std::begin(kOfferLevels), std::end(kOfferLevels), level) == std::end(kOfferLevels))
    return false;
  if (lastRate == 0) return true;
  return rate == 1 && level != lastRate;
}

bool RateUs::isCooledDown() {
  const Controller* c = Controller::Instance;
  if (!c || !c->counter) return false;
  return IsOffered(c->counter->values.level, Storage::getLastRate(), Storage::getRateStatus());
}

void RateUs::Show(Action hideAction, Action showAction) {
  // Returns before closeAction is touched, so a second Show cannot replace the hide action of the
  // popup already open.
  if (states.create) return;
  closeAction = std::move(hideAction);
  Popup::Show(std::move(showAction));
}

bool RateUs::CustomShow() {
  Create(true);
  leaving_ = false;
  if (background) {
    background->StopTweens(false);
    background->Create(true);
    Node_Color::SetFade(*background, 0);
    background->Sequence({background->Fade(0.5f, kBackdropAlpha)});
  }
  for (vok::entities::Button* button : {buttons.close, buttons.submit})
    if (button) {
      button->Create(true);
      button->DisableInteractions();
    }
  // Also paints the button in its off look. The end of the slide enables only the close button;
  // submit waits for a star.
  SetSubmitTakesTaps(false);
  if (dialog) {
    dialog->StopTweens(false);
    dialog->Create(true);
    Node_Color::SetFade(*dialog, 1);
    Node_Position::Set(*dialog, {kDialogFrom, 0, 0});
    // Nothing on the sliding dialog takes taps: a star touched in passing would be the wrong one.
    SetDialogTakesTaps(false);
    // Taps and OnShow wait for the end of the 1 s slide. CustomHide stops this sequence, so a hide
    // during the slide never turns the taps back on.
    dialog->Sequence(
        {dialog->Move(1, 0, 0, 0).SetEase(Ease::OUT_ELASTIC, 0, kElastic), dialog->Finish([this] {
           SetDialogTakesTaps(true);
           if (buttons.close) buttons.close->EnableInteractions();
           OnShow();
         })});
  } else {
    if (buttons.close) buttons.close->EnableInteractions();
    OnShow();
  }
  const int level = controller && controller->counter ? controller->counter->values.level : 0;
  // Stored on showing, not on answering: a player who closes the popup at level 3 leaves lastRate
  // 3 and rate 1, so it is not offered again at 3 but is at 10.
  Storage::setLastRate(level);
  Storage::setRateStatus(1);
  Storage::Save();
  spdlog::info("Rate us: offered at level {}", level);
  totalSelectedStars = 0;
  review.clear();
  if (reviewField) reviewField->Clear();
  // No star index is at or below -1, so all of them are painted off.
  PaintStars(-1);
  return true;
}

void RateUs::SetDialogTakesTaps(bool takes) {
  // One switch on the canvas group covers the whole dialog; without a dialog or a group this does
  // nothing.
  if (engine::CanvasGroup* group = dialog ? dialog->components.canvasGroup : nullptr)
    group->interactable = takes;
}

void RateUs::PaintStars(int upTo) {
  for (int i = 0; i < kStars; ++i)
    if (stars[i]) Node_Color::SetColor(*stars[i], i <= upTo ? kStarOn : kStarOff);
}

void RateUs::OnClickStarButton(int select) {
  if (!states.create || leaving_) return;
  // This is the star's index, not a count: the fifth star is 4, and an out-of-range 7 also becomes
  // 4. Until submit, another touch simply replaces the choice.
  totalSelectedStars = std::clamp(select, 0, kStars - 1);
  PaintStars(totalSelectedStars);
  SetSubmitTakesTaps(true);
}

void RateUs::SetSubmitTakesTaps(bool takes) {
  if (!buttons.submit) return;
  // Taps and look change together here, so the button never looks ready while it refuses taps.
  buttons.submit->SetInteractions(takes);
  screens::PaintCandyButton(buttons.submit->gameObject(), takes ? submitOn : submitOff);
}

void RateUs::OnSubmitButton() {
  if (!states.create || leaving_) return;
  leaving_ = true;
  const int threshold = platform::Remote::Parameters::GetInt("total_select_rate", 3);
  // Compares the zero-based index with the threshold. With the default 3, five stars (index 4)
  // open the store page, while four stars (index 3) lead to the mail.
  const bool high = totalSelectedStars > threshold;
  spdlog::info("Rate us: {} stars given; {}", totalSelectedStars + 1,
               high ? "the store page opens" : "the support mail opens");
  // A stored 0 makes IsOffered fail at the later levels too, which ends the offers after a low
  // rating.
  Storage::setRateStatus(high ? 1 : 0);
  Storage::Save();
  if (high)
    Hide([this] { OnRate(); });
  else
    Hide([this] { SendMail(); });
}

void RateUs::OnClose() {
  if (!states.create || leaving_) return;
  leaving_ = true;
  Hide();
}

void RateUs::OnRate() {
  screens::PublisherLinks::OpenReview();
}

void RateUs::SendMail() {
  std::string address = platform::Remote::Parameters::GetString("contact_email", "");
  // The remote value goes into the link only if it passes this check; otherwise the address from
  // the build's settings replaces it.
  if (!SupportMail::IsAddress(address)) {
    spdlog::warn("Rate us: the remote support address is not a plain mail address; the build's own is used");
    address = Settings::GetSupportEmail();
  }
  // The review text is read after the popup has hidden, so hiding must not clear it; the next
  // CustomShow does. When no link can be built, nothing is opened.
  const auto link = SupportMail::Link(address, review, platform::DeviceInfo::Current());
  if (link && !platform::Media::OpenLink(*link)) spdlog::warn("Rate us: the support mail did not open");
}

bool RateUs::CustomHide() {
  SetDialogTakesTaps(false);
  for (vok::entities::Button* button : {buttons.close, buttons.submit})
    if (button) button->DisableInteractions();
  for (Node* part : {dialog, background})
    if (part) {
      // Cancels a slide still under way, along with its finishing step, before the 0.2 s fade
      // begins.
      part->StopTweens(false);
      part->Sequence({part->Fade(0.2f, 0).SetEase(Ease::IN_SINE)});
    }
  Sequence({Name("tween.hide"), Delay(0.2f), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

void RateUs::OnHide() {
  for (vok::entities::Button* button : {buttons.close, buttons.submit})
    if (button) button->Destroy(true);
  Popup::OnHide();
  if (closeAction) {
    // Taken out and cleared before the call, so it runs once, and an action that shows this popup
    // again can set a new closeAction without it being wiped here.
    Action action = std::move(closeAction);
    closeAction = nullptr;
    action();
  }
}

}  // namespace vok::application::popups
