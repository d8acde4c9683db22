// CurrencyPromotion: the show and hide animations, the icon burst and the one credit per popup.
// The credit is tied to a flag rather than to the burst's tween, so that a hide, a cut-short
// animation or a second reward can never pay twice or lose a payment.
#include "screens/currency_promotion.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/controller.h"
#include "core/math.h"
#include "core/node_accessors.h"
#include "core/text_node.h"
#include "engine/game_object.h"
#include "gameplay/counter.h"
#include "songs/music.h"

namespace vok::application::popups {

namespace {

using engine::Ease;
constexpr float kElastic = 0.6f;
constexpr int kPresentPictures = 6;
const engine::Color kFlash{1, 1, 1, 1};
const engine::Color kDim{0.12f, 0.12f, 0.12f, 1};

// The running tweens are stopped first, so a show animation still under way doesn't pull against
// the fade. Fade and shrink are separate sequences and run side by side. A null node is skipped.
void FadeAway(Node* node, float delay) {
  if (!node) return;
  node->StopTweens(false);
  node->Sequence({node->Delay(delay), node->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  node->Sequence({node->Delay(delay), node->Scale(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
}

}  // namespace

void CurrencyPromotion::OnStart() {
  Popup::OnStart();
  // Chosen here and not in CustomShow, so showing the popup again doesn't itself pick another
  // picture.
  if (decoration2)
    Node_Misc::SetTexture(*decoration2, "present." + std::to_string(Math::Random(1, kPresentPictures)));
}

void CurrencyPromotion::Show(int amount, Action done, std::string_view source) {
  Open(amount, std::move(done), true, source);
}

void CurrencyPromotion::Present(int amount, Action done) {
  Open(amount, std::move(done), false);
}

// Common path of Show and Present; `credit` tells whether the popup still owes the gems or only
// displays them.
void CurrencyPromotion::Open(int amount, Action done, bool credit, std::string_view source) {
  if (amount < 1) {
    spdlog::warn("CurrencyPromotion: a reward of {} gems is not paid or shown", amount);
    if (done) done();
    return;
  }
  // The reward on screen keeps its value, heading and pending credit; overwriting them would lose
  // it. If 25 gems arrive while 50 are showing, the 25 are credited here and the popup goes on
  // showing 50.
  if (states.create || GetTween("tween.show").IsValid()) {
    if (credit) {
      spdlog::info("CurrencyPromotion: already showing; {} gems credited at once", amount);
      Credit(amount);
    }
    if (done) done();
    return;
  }
  // All of this is set before Popup::Show, because CustomShow reads value and source_, and Payout
  // reads both flags.
  value = amount;
  source_ = source;
  pending_ = credit;
  burstPending_ = true;
  AfterHide(std::move(done));
  Popup::Show();
}

// Each node has its old tweens stopped and its fade, scale or colour reset before new ones start,
// since an earlier show may have left it half way.
bool CurrencyPromotion::CustomShow() {
  Create(true);
  OnShow();
  if (text) text->SetData({value});
  if (heading) {
    heading->gameObject().SetActive(!source_.empty());
    heading->SetText(source_);
  }
  if (background) {
    background->StopTweens(false);
    background->Create(true);
    Node_Color::SetColor(*background, kFlash);
    background->Sequence({background->Delay(0.05f), background->Color(0.3f, kDim.r, kDim.g, kDim.b, kDim.a)});
  }
  if (currency) {
    currency->StopTweens(false);
    currency->Create(true);
    Node_Color::SetFade(*currency, 0);
    Node_Scale::Set(*currency, 0);
    // Payout hangs on the gem icon's own sequence, between the delay and the growth, so the burst
    // comes as the icon starts to appear.
    currency->Sequence({currency->Delay(kPayoutDelay), currency->Finish([this] { Payout(); }),
                        currency->Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    currency->Sequence(
        {currency->Delay(kPayoutDelay), currency->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  } else {
    // Without a gem icon the popup itself carries the timer, so the payout still comes.
    Sequence({Delay(kPayoutDelay), Finish([this] { Payout(); })});
  }
  if (Node* ornament = decoration1) {
    ornament->StopTweens(false);
    ornament->Create(true);
    Node_Color::SetFade(*ornament, 0);
    Node_Scale::Set(*ornament, 0);
    Node_Rotation::Set(*ornament, {0, 0, 0});
    ornament->Sequence(
        {ornament->Delay(0.3f), ornament->Fade(0.6f, 0.4f).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    ornament->Sequence(
        {ornament->Delay(0.3f), ornament->Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    // Incremental loops carry on from the angle reached instead of snapping back. They have no end
    // of their own; CustomHide stops them.
    ornament->Sequence({ornament->RotateBy(1, 10), ornament->Loops(-1, engine::LoopType::INCREMENTAL)});
  }
  if (Node* present = decoration2) {
    present->StopTweens(false);
    present->Create(true);
    Node_Color::SetFade(*present, 0);
    Node_Scale::Set(*present, 0);
    present->Sequence(
        {present->Delay(0.2f), present->Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    present->Sequence({present->Delay(0.2f), present->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  }
  // With the payout at 0.5 s, this leaves 1.5 s to see the burst before the popup leaves.
  Sequence({Delay(kShownFor), Finish([this] { Hide(); })});
  return true;
}

void CurrencyPromotion::Payout() {
  // Lets the burst run once per opening. It has its own flag because Present wants the burst while
  // pending_ is false.
  if (!burstPending_) return;
  burstPending_ = false;
  for (Node* icon : icons)
    if (icon) Burst(*icon);
  if (pending_) {
    // Cleared before the credit, so that CustomHide finds nothing left to pay.
    pending_ = false;
    Credit(value);
  }
  audio::Sound::Play(audio.action);
}

// Starts an icon at zero size at a random place, pops it up, then lets it fall and fade. The
// callbacks hold the node by reference, so it must outlive its tweens; `drop` is a local and is
// copied.
void CurrencyPromotion::Burst(Node& icon) {
  icon.StopTweens(false);
  icon.Create(true);
  Node_Color::SetFade(icon, 1);
  Node_Scale::Set(icon, 0);
  Node_Rotation::Set(icon, {0, 0, 0});
  Node_Position::Set(icon, {Math::Random(-400.0f, 400.0f), Math::Random(-600.0f, 600.0f), 0});
  const float drop = Math::Random(200.0f, 400.0f);
  icon.Sequence({icon.Delay(0, 0.1f), icon.Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 3, kElastic),
                 icon.Delay(0, 0.2f), icon.Finish([&icon, drop] {
                   icon.Sequence({icon.Fade(0.2f, 0).SetEase(Ease::IN_SINE)});
                   // Fall and fade both take 0.2 s, so the icon is put away just as it has become
                   // invisible.
                   icon.Sequence({icon.MoveBy(0.2f, 0, -drop).SetEase(Ease::IN_SINE),
                                  icon.Finish([&icon] { icon.Destroy(true); })});
                 })});
}

// Payout and CustomHide clear pending_ before calling this, which is what keeps a reward from
// being paid twice; Open calls it directly for a reward that arrives during another.
void CurrencyPromotion::Credit(int amount) {
  entities::Counter* counter = controller ? controller->counter : nullptr;
  if (!counter) {
    spdlog::error("CurrencyPromotion: no gem counter; {} gems not credited", amount);
    return;
  }
  counter->OnCurrency(amount);
  counter->Save();
}

bool CurrencyPromotion::CustomHide() {
  // A popup hidden before its burst still pays.
  if (pending_) {
    pending_ = false;
    Credit(value);
  }
  if (background) {
    background->StopTweens(false);
    background->Sequence(
        {background->Delay(0.3f), background->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  if (decoration1) {
    decoration1->StopTweens(false);
    decoration1->Sequence({decoration1->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  // Delay and fade end at 0.4 s and the backdrop's at 0.5 s, so the 0.5 s wait below lets them all
  // finish before Destroy. Keep that wait at least as long as the slowest fade.
  FadeAway(decoration2, 0.2f);
  FadeAway(currency, 0.2f);
  Sequence({Name("tween.hide"), Delay(0.5f), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

void CurrencyPromotion::OnHide() {
  // A hide can come in the middle of the burst, so icons still in flight are put away here.
  for (Node* icon : icons)
    if (icon) icon->Destroy(true);
  Popup::OnHide();
}

bool CurrencyPromotion::OnBack() {
  Hide();
  return true;
}

}  // namespace vok::application::popups
