// Promotion: the day is decided when the screen shows and paid when the close button comes in;
// a hide before that still pays, so a day once started is never lost to a quick exit.
#include "screens/promotion.h"

#include <spdlog/spdlog.h>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "gameplay/counter.h"
#include "gameplay/display_level_progress.h"
#include "gameplay/environment.h"
#include "platform/tracker.h"
#include "screens/currency_promotion.h"
#include "screens/promotion_day.h"

namespace vok::application::screens {

namespace {

using engine::Ease;
using misc::PromotionDay;
constexpr float kElastic = 0.6f;
constexpr float kPanelRaise = 100;
constexpr float kCloseRise = 200;
constexpr float kDropBelow = 1920 + 400;

void HideLevelBar(const Controller* c) {
  if (c && c->counter && c->counter->displayLevelProgress) c->counter->displayLevelProgress->Destroy(true);
}

}  // namespace

int Promotion::State() const {
  // Asking can write: Due pulls a stored time that lies after now back to now and saves it. The
  // day itself is not started here but in OnShow.
  return PromotionDay::Due() ? 1 : 0;
}

void Promotion::OnShow() {
  Screen::OnShow();
  // Advance saves the day as started before anything is paid, so from here pending_ alone holds
  // what is owed. Day 3 gives 20 x 3 = 60 gems; a return of 0 leaves index and pending_ as they
  // were.
  const int day = PromotionDay::Advance();
  if (day > 0) {
    index = day;
    pending_ = kGemsPerDay * day;
  } else if (index == 0) {
    index = 1;  // shown on a day already paid, before any day in this session
  }
  LightDay();
}

void Promotion::LightDay() {
  for (int day = 1; day <= static_cast<int>(elements.size()); ++day) {
    // Days count from 1 and the array from 0. An unset card is skipped without shifting the
    // others.
    Node* card = elements[static_cast<std::size_t>(day - 1)];
    if (!card) continue;
    card->Create(true);
    Node_Color::SetColor(*card, day == index ? lit : unlit);
    Node_Scale::Set(*card, day == index ? 1.1f : 1.0f);
  }
}

bool Promotion::CustomShow() {
  leaving_ = false;
  Create(true);
  // Must come before the panel part below: it sets index and pending_, and without a panel
  // OnComplete runs straight away and may pay at once.
  OnShow();
  if (controller && controller->environment && controller->environment->background) {
    Node& overlay = *controller->environment->background;
    overlay.Create(true);
    overlay.Sequence({overlay.Fade(0.5f, 1)});
  }
  if (vok::entities::Button* close = buttons.close) {
    // The resting place is read only once. OnComplete and CustomHide both move the button, so a
    // reading on a later show could take a displaced spot for home.
    if (!closeHomeKnown_) closeHome_ = Node_Position::Get(*close);
    closeHomeKnown_ = true;
    close->StopTweens(false);
    close->interactable = false;
    close->Destroy(true);
  }
  if (background) {
    background->StopTweens(false);
    background->Create(true);
    // The last hide faded the panel to 0 and moved it away, so both alpha and position are set
    // again before the slide.
    Node_Color::SetFade(*background, 1);
    Node_Position::Set(*background, {slideFrom, 0, 0});
    background->Sequence({background->Move(1, 0, 0, 0).SetEase(Ease::OUT_ELASTIC, 0, kElastic),
                          background->Finish([this] { OnComplete(); })});
  } else {
    OnComplete();
  }
  HideLevelBar(controller);
  return true;
}

void Promotion::OnComplete() {
  // A hide can begin while the panel is still sliding in; the close button must not come back
  // then.
  if (!states.create || leaving_) return;
  if (background)
    background->Sequence({background->Delay(3),
                          background->Move(1, 0, kPanelRaise, 0).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  vok::entities::Button* close = buttons.close;
  // With no button to wait for, the gems are paid as soon as the panel is in.
  if (!close) return Pay();
  close->Create(true);
  Node_Color::SetFade(*close, 0);
  Node_Position::Set(*close, {closeHome_.x, closeHome_.y - kCloseRise, closeHome_.z});
  // Taps and payment start after the 3.25 s delay, as the button begins to move, not when it
  // arrives. With the 1 s slide before it, that is about 4.25 s after the show.
  close->Sequence(
      {close->Delay(kCloseDelay), close->Finish([this, close] {
         close->interactable = true;
         Pay();
       }),
       close->Move(0.6f, closeHome_.x, closeHome_.y, closeHome_.z).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  // A second sequence with the same delay, so that the fade runs alongside the move instead of
  // after it.
  close->Sequence({close->Delay(kCloseDelay), close->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

void Promotion::Pay() {
  if (pending_ <= 0) return;
  const int amount = pending_;
  // Cleared before anything is sent or shown. Both the close button's sequence and CustomHide call
  // Pay, and whichever comes second finds 0 and returns.
  pending_ = 0;
  platform::Tracker::CurrencyIncome::Send(platform::Tracker::CurrencyIncomeType::daily, amount);
  popups::CurrencyPromotion* reward = controller ? controller->popups.currency.promotion : nullptr;
  if (reward) return reward->Show(amount);
  // Without the popup the day is still paid.
  spdlog::warn("Promotion: no gem reward popup in the scene; {} gems credited without it", amount);
  if (controller && controller->counter) {
    controller->counter->OnCurrency(amount);
    controller->counter->Save();
  }
}

void Promotion::OnClose() {
  if (!states.create || leaving_) return;
  // The state changes only once the screen has hidden; leaving_, set by CustomHide, turns away
  // further taps until then.
  Hide([this] {
    Controller* c = controller;
    if (!c) return;
    if (c->p != Controller::State::NONE)
      c->OnGotoPrepare();
    else
      c->ChangeState(Controller::State::MENU);
  });
}

bool Promotion::CustomHide() {
  leaving_ = true;
  // Stopping the button's tweens below also cancels the delayed payment from OnComplete, so an
  // early hide has to pay here. Leaving 2 s after a day 3 show still gives the 60 gems.
  Pay();
  if (vok::entities::Button* close = buttons.close) {
    close->interactable = false;
    close->StopTweens(false);
    close->Sequence({close->MoveBy(0.2f, 0, -100).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
    close->Sequence({close->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  if (background) {
    background->StopTweens(false);
    background->Sequence({background->Fade(0.5f, 0)});
    background->Sequence({background->Move(1, 0, kDropBelow, 0).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  }
  HideLevelBar(controller);
  // One second matches the panel's exit move, the longest of the exit animations.
  Sequence({Name("tween.hide"), Delay(1), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

void Promotion::OnHide() {
  for (Node* card : elements)
    if (card) card->Destroy(true);
  if (buttons.close) buttons.close->Destroy(true);
  Screen::OnHide();
}

}  // namespace vok::application::screens
