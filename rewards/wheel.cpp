// Wheel: the screen only arranges its layouts and the order of a spin; the disc is
// DisplayWheel's, the prize WheelPrize's, and the cool-down WheelTime's. Every control's home is
// where the scene placed it; the entrances start off it and move there.
#include "rewards/wheel.h"

#include <spdlog/spdlog.h>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "platform/ad.h"
#include "rewards/display_wheel.h"
#include "rewards/wheel_time.h"
#include "screens/process.h"
#include "screens/ui_widgets.h"

namespace vok::application::screens {

namespace {

using engine::Ease;
using platform::Ad;
constexpr float kIn = 0.6f;   // entrances, ease-out elastic
constexpr float kOut = 0.2f;  // exits, ease-in elastic
constexpr float kElastic = 0.6f;
constexpr float kButtonRise = 200;  // a spin button comes up this far
constexpr float kCounterRise = 100;
constexpr float kDrop = 245;  // the title and the close button come down this far
constexpr float kDecorationDrop = 310;
constexpr float kSlideOut = -100;
constexpr float kButtonDelay = 0.5f;        // a spin button after the wheel has moved
constexpr float kRelayoutDelay = 2.5f;      // from the prize to the cool-down layout
constexpr float kCloseAfterRefusal = 0.4f;  // the shake's length

engine::Vec3 Above(engine::Vec3 home, float by) {
  return {home.x, home.y + by, home.z};
}

}  // namespace

bool Wheel::Busy() const {
  return requesting_ || settling_ || (wheel && wheel->Spinning());
}

void Wheel::RememberHomes() {
  if (homes_.known) return;
  homes_.known = true;
  const auto home = [](Node* node) { return node ? Node_Position::Get(*node) : engine::Vec3{0, 0, 0}; };
  homes_.title = home(texts.title);
  homes_.close = home(buttons.close);
  homes_.decoration = home(decoration);
  homes_.action1 = home(buttons.action1);
  homes_.action2 = home(buttons.action2);
  homes_.counter = home(counter);
  homes_.wheel = home(wheel);
}

bool Wheel::CustomShow() {
  RememberHomes();
  Create(true);
  requesting_ = settling_ = false;
  FadeInBackgroundThenShow(background);
  ComeIn(decoration, homes_.decoration, -kDecorationDrop, 0, false);
  ComeIn(texts.title, homes_.title, -kDrop, 0, false);
  ComeIn(buttons.close, homes_.close, -kDrop, 0, false);
  if (buttons.close)
    buttons.close->Sequence(
        {buttons.close->Delay(kIn), buttons.close->Finish([this] { buttons.close->interactable = true; })});
  for (Node* node : {static_cast<Node*>(buttons.action1), static_cast<Node*>(buttons.action2), counter})
    if (node) node->Destroy(true);
  rewards::WheelTime::Clamp();
  const bool free = rewards::WheelTime::IsFree();
  layout_ = free ? Layout::FREE : Layout::COOLDOWN;
  if (free) {
    ComeIn(buttons.action1, homes_.action1, kButtonRise, 0, true);
  } else {
    ComeIn(buttons.action2, homes_.action2, kButtonRise, 0, true);
    ComeIn(counter, homes_.counter, kCounterRise, 0, false);
  }
  if (wheel) {
    MoveWheel(free ? wheelFreeY : wheelCooldownY, false);
    wheel->Destroy(true);
    wheel->Create(true);
    Node_Scale::Set(*wheel, 0);
    wheel->Sequence({wheel->Scale(0.1f, 1)});
  }
  return true;
}

// Shown transparent `rise` below its home (above it when negative) and moved there while
// fading in, after `delay`.
void Wheel::ComeIn(Node* node, engine::Vec3 home, float rise, float delay, bool clickable) {
  if (!node) return;
  node->StopTweens(false);
  node->Create(true);
  Node_Color::SetFade(*node, 0);
  Node_Position::Set(*node, Above(home, -rise));
  if (auto* button = dynamic_cast<vok::entities::Button*>(node)) button->interactable = clickable;
  node->Sequence(
      {node->Delay(delay), node->Move(kIn, home.x, home.y, home.z).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  node->Sequence({node->Delay(delay), node->Fade(kIn, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

// Slides down and fades out, then hides; `named` puts the slide under "animation", which the
// countdown waits for.
void Wheel::GoOut(Node* node, bool named) {
  if (!node || !node->states.create) return;
  if (auto* button = dynamic_cast<vok::entities::Button*>(node)) button->interactable = false;
  node->StopTweens(false);
  if (named) node->Name("animation");
  node->Sequence({node->MoveBy(kOut, 0, kSlideOut).SetEase(Ease::IN_ELASTIC, 0, kElastic),
                  node->Finish([node] { node->Destroy(true); })});
  node->Sequence({node->Fade(kOut, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
}

void Wheel::MoveWheel(float y, bool animated) {
  if (!wheel) return;
  if (!animated) return Node_Position::Set(*wheel, {homes_.wheel.x, y, homes_.wheel.z});
  wheel->Sequence(
      {wheel->Move(kIn, homes_.wheel.x, y, homes_.wheel.z).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

void Wheel::OnAction1() {
  if (!states.create || Busy()) return;
  if (!rewards::WheelTime::IsFree()) {
    // The clock moved under an open screen: the free spin is not due after all.
    spdlog::info("Lucky wheel: no free spin yet ({} s left)", rewards::WheelTime::Left());
    if (buttons.action1) ShakeAlongX(*buttons.action1);
    return;
  }
  Spin();
}

void Wheel::OnAction2() {
  if (!states.create || Busy()) return;
  requesting_ = true;
  Ad::rewardType = Ad::RewardType::spin;
  Ad::Show(
      Ad::Type::INCENTIVIZED, [this](bool granted) { OnVideo(granted); },
      [this](bool waiting) { OnWaiting(waiting); });
}

void Wheel::OnVideo(bool granted) {
  requesting_ = false;
  if (!states.create) return;
  if (granted) return Spin();
  spdlog::info("Lucky wheel: the video was not watched to the end; no spin, the wheel closes");
  if (buttons.action2) {
    buttons.action2->interactable = false;
    ShakeAlongX(*buttons.action2);
  }
  Sequence({Delay(kCloseAfterRefusal), Finish([this] { OnClose(); })});
}

void Wheel::OnWaiting(bool waiting) {
  popups::Process* process = controller ? controller->popups.process : nullptr;
  if (!process) return;
  if (waiting)
    process->Show();
  else
    process->Destroy(true);
}

void Wheel::Spin() {
  if (!wheel || !controller) {
    spdlog::error("Lucky wheel: the screen has no {}; no spin", wheel ? "controller" : "wheel");
    return;
  }
  OnWheelStart();
  const int index = wheel->OnAction(
      [this](rewards::WheelPrize::Type type, int parameter) { OnWheelFinish(type, parameter); });
  const entities::DisplayWheelElement* landed = wheel->Element(index);
  if (!landed) {
    settling_ = false;
    ShowCooldown();
    return;
  }
  prize_ = rewards::WheelPrize::Grant(*controller, landed->type, landed->parameter);
}

void Wheel::OnWheelStart() {
  settling_ = true;
  if (buttons.close) buttons.close->interactable = false;
  GoOut(buttons.action1, false);
  GoOut(buttons.action2, false);
  GoOut(counter, true);
}

void Wheel::OnWheelFinish(rewards::WheelPrize::Type, int) {
  // What the segment showed may have been a ball whose pick found none: the grant decides.
  if (controller) prize_.Present(*controller, {});
  if (buttons.close) buttons.close->interactable = true;
  Sequence({Name("relayout"), Delay(kRelayoutDelay), Finish([this] { ShowCooldown(); })});
}

void Wheel::ShowCooldown() {
  layout_ = Layout::COOLDOWN;
  if (!wheel) {
    settling_ = false;
    return;
  }
  wheel->Sequence({wheel->Move(kIn, homes_.wheel.x, wheelCooldownY, homes_.wheel.z)
                       .SetEase(Ease::OUT_ELASTIC, 0, kElastic),
                   wheel->Finish([this] {
                     if (counter && !counter->states.create)
                       ComeIn(counter, homes_.counter, kCounterRise, 0, false);
                     ComeIn(buttons.action2, homes_.action2, kButtonRise, kButtonDelay, true);
                     settling_ = false;
                   })});
}

void Wheel::OnReset() {
  if (!states.create || layout_ != Layout::COOLDOWN || Busy()) return;
  layout_ = Layout::FREE;
  MoveWheel(wheelFreeY, true);
  GoOut(counter, true);
  GoOut(buttons.action2, false);
  ComeIn(buttons.action1, homes_.action1, kButtonRise, kButtonDelay, true);
}

void Wheel::OnClose() {
  if (!states.create || requesting_) return;
  Hide([this] {
    if (controller) controller->ChangeState(Controller::State::NONE);
  });
}

bool Wheel::CustomHide() {
  Destroy(true);
  OnHide();
  return true;
}

void Wheel::OnHide() {
  for (Node* node : {counter, static_cast<Node*>(wheel), static_cast<Node*>(buttons.action1),
                     static_cast<Node*>(buttons.action2)})
    if (node) node->Destroy(true);
  requesting_ = settling_ = false;
  layout_ = Layout::NONE;
  Screen::OnHide();
}

}  // namespace vok::application::screens
