// Revive: the show and hide animations, the countdown, and the two ways out. Timings come from
// the remote parameters each time the screen shows; video answers are tied to their offer so a
// late one can never move the state machine after the player has left.
#include "screens/screen_revive.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/text_node.h"
#include "gameplay/counter.h"
#include "gameplay/environment.h"
#include "platform/ad.h"
#include "platform/remote.h"
#include "screens/process.h"
#include "screens/ui_widgets.h"
#include "songs/music.h"

namespace vok::application::screens {

namespace {

using engine::Ease;
using platform::Ad;
using State = Controller::State;

constexpr float kElastic = 0.6f;  // the period of the entrance and exit curves
constexpr float kComeInTime = 0.6f;
constexpr float kActionRiseDelay = 1;

// A button that catches no taps lets them through to what lies below it.
void SetCatchesTaps(vok::entities::Button& button, bool value) {
  if (engine::PointerTarget* target = button.components.button) target->raycastTarget = value;
}

// A remote duration in seconds; a negative or unreadable one would freeze or skip the screen.
float RemoteSeconds(std::string_view key, float fallback) {
  const float value = platform::Remote::Parameters::GetFloat(key, fallback);
  if (std::isfinite(value) && value >= 0) return value;
  spdlog::warn("Revive: remote value {} of '{}' is unusable; using {} s", value, key, fallback);
  return fallback;
}

void PopIn(Node& node, float delay) {
  node.Create(true);
  node.StopTweens(false);
  Node_Color::SetFade(node, 1);
  Node_Scale::Set(node, 0);
  if (delay > 0)
    node.Sequence({node.Delay(delay), node.Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  else
    node.Sequence({node.Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

void FadeOut(Node* node) {
  if (!node) return;
  node->StopTweens(false);
  node->Sequence({node->Fade(0.2f, 0)});
}

// Drops and fades a button; taps are refused from now on.
void DropButton(vok::entities::Button* button, float delay) {
  if (!button) return;
  button->DisableInteractions();
  button->StopTweens(false);
  if (delay > 0) {
    button->Sequence(
        {button->Delay(delay), button->MoveBy(0.2f, 0, -100).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
    button->Sequence({button->Delay(delay), button->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  } else {
    button->Sequence({button->MoveBy(0.2f, 0, -100).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
    button->Sequence({button->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
}

// The whole percent of the level; the small bias keeps 0.29 from reading as 28.
int Percent(float progress) {
  if (!std::isfinite(progress)) return 0;
  return static_cast<int>(std::floor(static_cast<double>(progress) * 100.0 + 1e-4));
}

}  // namespace

bool Revive::CustomShow() {
  Create(true);
  OnShow();
  ++tally_.offers;
  ++offer_;
  leaving_ = false;
  requesting_ = false;
  audio::Sound::Play(audio.revive, -1, -1);
  const float countdown = RemoteSeconds("revive_progress", 10);
  const float closeDelay = RemoteSeconds("revive_btn_close_delay", 2);
  if (texts.decoration) PopIn(*texts.decoration, 0.7f);
  if (texts.complete) {
    PopIn(*texts.complete, 0);
    const float progress = controller && controller->counter ? controller->counter->GetLevelProgress() : 0;
    texts.complete->SetData({Percent(progress)});
  }
  ShowButtons(closeDelay);
  ShowDecorations(countdown);
  return true;
}

void Revive::ShowButtons(float closeDelay) {
  if (vok::entities::Button* action = buttons.action) {
    action->Create(true);
    action->StopTweens(false);
    Node_Color::SetFade(*action, 0);
    Node_Position::Set(*action, {0, 350, 0});
    action->EnableInteractions();
    action->Sequence({action->Delay(kActionRiseDelay),
                      action->MoveBy(kComeInTime, 0, 200).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    action->Sequence({action->Delay(kActionRiseDelay),
                      action->Fade(kComeInTime, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  }
  if (vok::entities::Button* close = buttons.close) {
    close->Create(true);
    close->StopTweens(false);
    Node_Color::SetFade(*close, 0);
    // Low enough that a thumb aiming at the decline never lands on the video.
    Node_Position::Set(*close, {0, 370, 0});
    close->DisableInteractions();
    // The video button starts out where the decline sits: while the decline is unseen it lets
    // the early taps through to the video.
    SetCatchesTaps(*close, false);
    close->Sequence({close->Delay(closeDelay), close->Finish([close] { SetCatchesTaps(*close, true); }),
                     close->Fade(kComeInTime, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic),
                     close->Finish([close] { close->EnableInteractions(); })});
  }
}

void Revive::ShowDecorations(float countdown) {
  if (Node* spinner = decoration1) {
    spinner->Create(true);
    spinner->StopTweens(false);
    Node_Color::SetFade(*spinner, 0);
    Node_Rotation::Set(*spinner, {0, 0, 0});
    spinner->Sequence(
        {spinner->Delay(0.5f), spinner->Fade(0.6f, 0.3f).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    spinner->Sequence({spinner->RotateBy(1, 10), spinner->Loops(-1, engine::LoopType::INCREMENTAL)});
  }
  if (Node* timer = decoration2) {
    timer->Create(true);
    timer->StopTweens(false);
    Node_Color::SetFade(*timer, 0);
    Node_Progress::Set(*timer, 1);
    timer->Sequence({timer->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic),
                     timer->Progress(countdown, 0), timer->Finish([this] { OnClose(); })});
  }
}

void Revive::OnShow() {
  Screen::OnShow();
}

void Revive::OnAction() {
  if (leaving_ || requesting_ || !states.create) return;
  // The countdown freezes where it is and no longer closes the screen.
  if (decoration2) decoration2->StopTweens(false);
  requesting_ = true;
  Ad::rewardType = Ad::RewardType::revive;
  const int offer = offer_;
  Ad::Show(
      Ad::Type::INCENTIVIZED, [this, offer](bool granted) { OnVideoResult(offer, granted); },
      [this, offer](bool waiting) { OnVideoWaiting(offer, waiting); });
}

void Revive::OnVideoWaiting(int offer, bool waiting) {
  popups::Process* process = controller ? controller->popups.process : nullptr;
  if (!process) return;
  if (waiting && offer == offer_ && !leaving_)
    process->Show();
  else if (!waiting) {
    process->Destroy(true);  // its node only: the popup's own hide would wait on its animation
    // That skips the popup's hide, which is what gives the banner back.
    Ad::Display(Ad::Type::BANNER);
  }
}

void Revive::OnVideoResult(int offer, bool granted) {
  if (offer != offer_ || leaving_) {
    spdlog::info("Revive: a video answer came after the offer ended; ignored");
    return;
  }
  requesting_ = false;
  if (granted)
    Revived();
  else
    Refused();
}

void Revive::Revived() {
  leaving_ = true;
  ++tally_.revives;
  Node* cover = controller && controller->environment ? controller->environment->foreground : nullptr;
  auto leave = [this, cover] {
    Hide([this, cover] {
      if (cover) cover->Sequence({cover->Fade(0.2f, 0), cover->Finish([cover] { cover->Destroy(true); })});
      if (controller) controller->ChangeState(State::PREPARE);
    });
  };
  if (!cover) {
    leave();
    return;
  }
  cover->Create(true);
  cover->StopTweens(false);
  cover->Sequence({cover->Fade(0.2f, 1), cover->Finish(leave)});
}

void Revive::Refused() {
  if (vok::entities::Button* close = buttons.close) {
    // The way out is offered at once, so it must be seen at once too.
    close->StopTweens(false);
    SetCatchesTaps(*close, true);
    close->EnableInteractions();
    close->Sequence({close->Fade(kComeInTime, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  }
  vok::entities::Button* action = buttons.action;
  if (!action) return;
  action->EnableInteractions();
  ShakeAlongX(*action);
}

void Revive::OnClose() {
  if (leaving_ || !states.create) return;
  leaving_ = true;
  ++tally_.declines;
  Hide([this] {
    if (!controller) return;
    if (controller->counter) controller->counter->nextLevel = false;
    controller->ChangeState(State::FINISH);
  });
}

bool Revive::CustomHide() {
  FadeOut(texts.decoration);
  FadeOut(texts.complete);
  FadeOut(decoration1);
  FadeOut(decoration2);
  DropButton(buttons.close, 0);
  DropButton(buttons.action, 0.1f);
  audio::Sound::Stop(audio.revive);
  Sequence({Name("tween.hide"), Delay(0.3f), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

void Revive::OnHide() {
  Screen::OnHide();
  if (score) score->Destroy(true);
  if (buttons.action) buttons.action->Destroy(true);
  if (buttons.close) buttons.close->Destroy(true);
}

}  // namespace vok::application::screens
