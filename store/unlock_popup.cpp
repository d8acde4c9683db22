// UnlockPopup: the entrance and exit of the unlock popups. The pictures are interface images,
// so "scale to full size" means their scene size (scale 1) rather than a world scale.
#include "store/unlock_popup.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/button.h"
#include "core/node_accessors.h"
#include "songs/music.h"

namespace vok::application::popups {

namespace {

using engine::Ease;
// Passed to every elastic ease here, so that all parts swing alike.
constexpr float kElastic = 0.6f;
const engine::Color kFlash{1, 1, 1, 1};
const engine::Color kDim{0.12f, 0.12f, 0.12f, 1};

// Expects the caller to have set the starting scale and fade. Steps within one Sequence follow
// each other, so growth and fade get a sequence each to run side by side, both ending at delay +
// 0.6 seconds.
void Grow(Node& node, float delay, bool fade) {
  node.Sequence({node.Delay(delay), node.Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  if (fade) node.Sequence({node.Delay(delay), node.Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

// Called for all three pictures although ShowElement creates at most one per showing; the
// `states.create` test passes over the others. Stopping the tweens first also ends the plate's
// rocking.
void Vanish(Node* node, float delay) {
  if (!node || !node->states.create) return;
  node->StopTweens(false);
  node->Sequence({node->Delay(delay), node->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  node->Sequence({node->Delay(delay), node->Scale(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
}

}  // namespace

std::string UnlockPopup::BallTexture(int index) {
  return "Balls/" + std::to_string(index);
}

std::string UnlockPopup::PlateTexture(int index) {
  return "Plates/" + std::to_string(index);
}

// Callers set `type` and `index` before this call, and only while `states.create` is false, so a
// popup on screen is not switched to another entry. A null completion is accepted when the popup
// is already up.
void UnlockPopup::Present(Action completion) {
  if (states.create) {
    spdlog::info("Unlock popup: already showing; the new entry is owned but not presented");
    if (completion) completion();
    return;
  }
  AfterHide(std::move(completion));
  Popup::Show();
  audio::Sound::Play(audio.action);
}

// Each part is optional. Those present have their old tweens stopped before their starting values
// are set, as a tween left from an earlier showing would overwrite them. The delays stagger the
// entrance: backdrop from 0.05 seconds, picture from 0.2, decoration from 0.3, close button from
// 1.
bool UnlockPopup::CustomShow() {
  Create(true);
  OnShow();
  ShowElement();
  if (background) {
    background->StopTweens(false);
    background->Create(true);
    // Starts as a white flash and reaches the dark tone after 0.35 seconds.
    Node_Color::SetColor(*background, kFlash);
    background->Sequence({background->Delay(0.05f), background->Color(0.3f, kDim.r, kDim.g, kDim.b, kDim.a)});
  }
  if (Node* ornament = decoration) {
    ornament->StopTweens(false);
    ornament->Create(true);
    Node_Color::SetFade(*ornament, 0);
    Node_Scale::Set(*ornament, 0);
    Node_Rotation::Set(*ornament, {0, 0, 0});
    ornament->Sequence(
        {ornament->Delay(0.3f), ornament->Fade(0.6f, 0.4f).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    ornament->Sequence(
        {ornament->Delay(0.3f), ornament->Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    // Kept apart from the fade and the growth because it never ends: each loop turns 10 further
    // from where the last one stopped.
    ornament->Sequence({ornament->RotateBy(1, 10), ornament->Loops(-1, engine::LoopType::INCREMENTAL)});
  }
  if (vok::entities::Button* close = buttons.close) {
    close->StopTweens(false);
    close->Create(true);
    Node_Color::SetFade(*close, 0);
    Node_Scale::Set(*close, 1);
    Node_Position::Set(*close, {0, 300, 0});
    // Not before it is visible: a tap on the tile that opened the popup must not close it.
    close->DisableInteractions();
    // Rises from 300 to 500 while the next sequence fades it in; both end 1.6 seconds after
    // opening.
    close->Sequence({close->Delay(1), close->MoveBy(0.6f, 0, 200).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
    close->Sequence({close->Delay(1), close->Finish([close] { close->EnableInteractions(); }),
                     close->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  }
  return true;
}

// Sets up the one picture that fits `type` and picks its heading. The heading is chosen outside
// the null check, so it shows even without a picture. With type NONE neither appears.
void UnlockPopup::ShowElement() {
  Node* heading = nullptr;
  switch (type) {
    case Item::Type::BALL:
      if (element1) {
        element1->StopTweens(false);
        element1->Create(true);
        Node_Misc::SetTexture(*element1, BallTexture(index));
        Node_Scale::Set(*element1, 0);
        // Without `fadeBall` the ball is opaque from the start, and the fade in Grow then has
        // nothing to change.
        Node_Color::SetFade(*element1, fadeBall ? 0 : 1);
        Grow(*element1, 0.2f, true);
      }
      heading = texts.title1;
      break;
    case Item::Type::PLATE:
      if (element2) {
        element2->StopTweens(false);
        element2->Create(true);
        Node_Misc::SetTexture(*element2, PlateTexture(index));
        Node_Scale::Set(*element2, 0);
        Node_Color::SetFade(*element2, 1);
        // A plate never fades in: it starts opaque at scale 0 and only grows.
        Grow(*element2, 0.2f, false);
        // The tile rocks gently, as the store's selected plate does.
        Node_Rotation::Set(*element2, {0, 0, -8});
        // The tile is set to -8 before this sequence and comes back to -8 at its end, so a new
        // loop starts without a jump. One round takes 6 seconds.
        element2->Sequence({element2->Rotate(3, 8).SetEase(Ease::IN_OUT_SINE),
                            element2->Rotate(3, -8).SetEase(Ease::IN_OUT_SINE), element2->Loops()});
      }
      heading = texts.title2;
      break;
    case Item::Type::SONG:
      if (element3) {
        element3->StopTweens(false);
        element3->Create(true);
        Node_Color::SetFade(*element3, 0);
        // With `growSong` off the card stands at full size from the start and only fades in.
        Node_Scale::Set(*element3, growSong ? 0 : 1);
        element3->Sequence(
            {element3->Delay(0.2f), element3->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
        if (growSong) Grow(*element3, 0.2f, false);
      }
      heading = texts.title3;
      break;
    default:
      break;
  }
  ShowHeading(heading);
}

// The heading slides from -300 to -500, away from the middle, as the close button does on the
// opposite side.
void UnlockPopup::ShowHeading(Node* heading) {
  if (!heading) return;
  heading->StopTweens(false);
  heading->Create(true);
  Node_Color::SetFade(*heading, 0);
  Node_Position::Set(*heading, {0, -300, 0});
  heading->Sequence({heading->MoveBy(0.6f, 0, -200).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  heading->Sequence({heading->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

void UnlockPopup::OnClose() {
  Hide();
}

// Stops each entrance tween before starting the exit, so the two do not pull on the same values.
// Exits start from wherever the parts stand at that moment.
bool UnlockPopup::CustomHide() {
  if (background) {
    background->StopTweens(false);
    background->Sequence(
        {background->Delay(0.3f), background->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  if (decoration) {
    decoration->StopTweens(false);
    decoration->Sequence({decoration->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  // From its resting place at -500 a heading moves to 300, across the middle, while it fades.
  // Headings that were not created for this showing are skipped.
  for (Node* heading : {texts.title1, texts.title2, texts.title3}) {
    if (!heading || !heading->states.create) continue;
    heading->StopTweens(false);
    heading->Sequence({heading->MoveBy(0.2f, 0, 800).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
    heading->Sequence({heading->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  for (Node* element : {element1, element2, element3}) Vanish(element, 0.2f);
  if (vok::entities::Button* close = buttons.close) {
    // Blocked at once, so that a second tap during the exit cannot start another hide.
    close->DisableInteractions();
    close->StopTweens(false);
    close->Sequence({close->MoveBy(0.2f, 0, -100).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
    close->Sequence({close->Fade(0.2f, 0).SetEase(Ease::IN_ELASTIC, 0, kElastic)});
  }
  // The end of the exit is timed on the popup itself rather than on one of its parts, so it comes
  // even when the optional parts are null.
  Sequence({Name("tween.hide"), Delay(0.25f), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

// Destroys the parts of all three types, whichever was shown. The base call comes last, so what it
// does finds these parts already destroyed.
void UnlockPopup::OnHide() {
  for (Node* node : {texts.title1, texts.title2, texts.title3, element1, element2, element3})
    if (node) node->Destroy(true);
  if (buttons.close) buttons.close->Destroy(true);
  Popup::OnHide();
}

}  // namespace vok::application::popups
