// BuildRateUs: a dark dialog over a dimmed backdrop: the question, five stars, the review field,
// submit and close. Light text on the dark dialog, dark text on the light buttons, so every
// label reads.
#include "scene/build_rate_us.h"

#include <string>

#include "core/button.h"
#include "engine/canvas.h"
#include "engine/pointer_target.h"
#include "engine/ui_name.h"
#include "scene/screen_layout.h"
#include "screens/ui_text_field.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
using application::popups::RateUs;
using engine::Color;
using engine::GameObject;
using engine::SetUiName;
using layout::Box;

constexpr Color kBackdrop{0.02f, 0.02f, 0.08f, 1};  // faded to 0.8 as it shows
constexpr Box kDialog{layout::kCentre, layout::kCentre, {0, 0}, {940, 1160}};
constexpr Color kDialogFace{0.12f, 0.10f, 0.30f, 1};
constexpr float kDialogRadius = 60;
constexpr Box kTitle{layout::kCentre, layout::kCentre, {0, 460}, {880, 110}};
constexpr float kTitleFont = 76;
constexpr Box kPrompt{layout::kCentre, layout::kCentre, {0, 360}, {880, 80}};
constexpr float kPromptFont = 48;
constexpr float kStarsY = 200;
// Ten units more than a star's width, so neighbouring tap areas never overlap. Five stars put the
// outer centres at -340 and 340 and the outer edges at 420, inside the dialog's half width of 470.
constexpr float kStarSpacing = 170;
constexpr float kStarSize = 160;
constexpr float kStarFont = 150;
constexpr Box kReview{layout::kCentre, layout::kCentre, {0, -20}, {820, 130}};
constexpr Color kReviewFace{1, 1, 1, 0.12f};
constexpr float kReviewFont = 44;
constexpr Box kSubmit{layout::kCentre, layout::kCentre, {0, -240}, {560, 150}};
// Top edge at -365, which leaves 50 units under the submit button's bottom edge at -315. The lower
// edge at -495 stays inside the dialog, whose half height is 580.
constexpr Box kClose{layout::kCentre, layout::kCentre, {0, -430}, {460, 130}};
constexpr float kButtonFont = 64;
// The submit button before a star is chosen: grey, and still light enough under white words.
constexpr Color kSubmitOff{0.40f, 0.40f, 0.46f, 1};

// Anchor and pivot are both the centre, so x and y move the box's middle away from the parent's
// middle, with y growing upwards.
Box Centred(float x, float y, engine::Vec2 size) {
  return {layout::kCentre, layout::kCentre, {x, y}, size};
}

// Makes the dialog's two large buttons. Half the box height as the radius gives fully rounded
// ends, and uiName serves both as the object's name and as its interface name.
vok::entities::Button& AddButton(GameObject& parent, const char* uiName, const Box& box, Color face,
                                 const char* label, std::function<void()> click) {
  auto button =
      ui::AddCandyButton(parent, uiName, box, layout::CandyLook(face, box.size.y / 2), std::move(click));
  ui::AddText(*button.face, label, kButtonFont, colour::kWhite);
  SetUiName(button.button->gameObject(), uiName);
  button.button->autocreate = false;  // shown with the dialog
  return *button.button;
}

// A star glyph that is its own button; the popup colours the glyph's node.
Node& AddStar(GameObject& parent, RateUs& popup, int index) {
  // The 2 is the middle index of five stars: index 0 lands at -340, index 2 at 0 and index 4 at
  // 340. A different star count needs a different middle here.
  const float x = (static_cast<float>(index) - 2) * kStarSpacing;
  GameObject& object =
      ui::AddUiObject(parent, "Star" + std::to_string(index), Centred(x, kStarsY, {kStarSize, kStarSize}));
  // The glyph is a child node of the tapped object and is what the function returns, so colouring
  // it leaves the button's own object alone.
  Node& glyph = ui::AddNode(object, "Glyph", Centred(0, 0, {kStarSize, kStarSize}), true);
  ui::AddText(glyph.gameObject(), "\u2605", kStarFont, colour::kWhite);
  glyph.CacheComponents();
  // AddCandyButton is not used for a bare glyph, so the tap target, the press and release scales,
  // the listener and the caching are all set up by hand here.
  auto& button = object.AddComponent<vok::entities::Button>();
  object.AddComponent<vok::entities::ButtonTarget>(button);
  button.autocreate = true;
  button.buttonScale.onPointerDown = {layout::kPressScale, layout::kPressTime};
  button.buttonScale.onPointerUp = {1, layout::kReleaseTime};
  // The index is captured by value because the caller's loop variable is gone by the time a tap
  // arrives. The popup is captured by reference, and the star lives under it.
  button.pointerClick.AddListener([&popup, index] { popup.OnClickStarButton(index); });
  button.CacheComponents();
  SetUiName(object, "rateus.star." + std::to_string(index));
  return glyph;
}

// One object carries the panel image, the button and the text field: the button turns a tap into
// focus, and the field passes its text on to the popup.
ui::TextField& AddReviewField(GameObject& parent, RateUs& popup) {
  GameObject& object = ui::AddPanel(parent, "Review", kReview, kReviewFace, kReview.size.y / 2);
  auto& button = object.AddComponent<vok::entities::Button>();
  object.AddComponent<vok::entities::ButtonTarget>(button);
  button.autocreate = true;
  auto& field = object.AddComponent<ui::TextField>();
  // The line is 60 units narrower than the field, 760 of 820, which leaves a margin of 30 at each
  // end.
  GameObject& line = ui::AddUiObject(object, "Text", Centred(0, 0, {kReview.size.x - 60, kReview.size.y}));
  field.text = &ui::AddText(line, "", kReviewFont, colour::kWhite);
  field.placeholder = "Tap to tell us more (optional)";
  // Keeps popup.review in step with the field, so the popup has the text in a string of its own
  // when it is submitted.
  field.changed = [&popup](const std::string& value) { popup.review = value; };
  button.pointerClick.AddListener([&field] { field.Focus(); });
  button.CacheComponents();
  SetUiName(object, "rateus.review");
  return field;
}

}  // namespace

// Builds back to front: the backdrop comes first so that the dialog, a later sibling, draws over
// it. The stars, field and buttons are then children of the dialog and move and fade with it.
RateUs& BuildRateUs(SceneBuilder& builder, GameObject& canvas) {
  auto& popup = builder.AddUi<RateUs>(canvas, "RateUs");
  engine::SetPanelName(popup.gameObject(), "rateus");
  GameObject& root = popup.gameObject();
  ui::Place(root, layout::kFullScreen);

  // Backdrop and dialog are siblings, each with its own CanvasGroup. Fading the backdrop to its
  // partial opacity therefore leaves the dialog fully opaque.
  Node& backdrop = ui::AddNode(root, "Background", layout::kFullScreen, false);
  ui::AddImage(backdrop.gameObject(), kBackdrop);
  backdrop.gameObject().AddComponent<engine::CanvasGroup>();
  backdrop.gameObject().AddComponent<engine::PointerTarget>();  // swallows taps
  backdrop.CacheComponents();
  popup.background = &backdrop;

  Node& dialog = ui::AddNode(root, "Dialog", kDialog, false);
  ui::AddImage(dialog.gameObject(), kDialogFace, kDialogRadius);
  dialog.gameObject().AddComponent<engine::CanvasGroup>();
  dialog.gameObject().AddComponent<engine::PointerTarget>();  // a tap beside a star does nothing
  dialog.CacheComponents();
  popup.dialog = &dialog;
  GameObject& content = dialog.gameObject();

  GameObject& title = ui::AddUiObject(content, "Title", kTitle);
  ui::AddText(title, "ENJOYING QUIFFLE?", kTitleFont, colour::kWhite);
  SetUiName(title, "rateus.title");
  GameObject& prompt = ui::AddUiObject(content, "Prompt", kPrompt);
  ui::AddText(prompt, "Tap a star to rate us", kPromptFont, colour::kWhite);
  SetUiName(prompt, "rateus.prompt");
  // Indexes are zero-based both in popup.stars and in the click handler, so the leftmost star
  // reports 0 and the rightmost kStars - 1.
  for (int i = 0; i < RateUs::kStars; ++i) popup.stars[i] = &AddStar(content, popup, i);
  popup.reviewField = &AddReviewField(content, popup);
  popup.buttons.submit = &AddButton(content, "rateus.submit", kSubmit, colour::kGreen, "SUBMIT",
                                    [&popup] { popup.OnSubmitButton(); });
  // Made from the same colour and radius that AddButton used for the submit button, so switching
  // to submitOn restores the look it was built with. The off look differs only in its face colour.
  popup.submitOn = layout::CandyLook(colour::kGreen, kSubmit.size.y / 2);
  popup.submitOff = layout::CandyLook(kSubmitOff, kSubmit.size.y / 2);
  popup.buttons.close =
      &AddButton(content, "rateus.close", kClose, colour::kBlue, "NOT NOW", [&popup] { popup.OnClose(); });
  // The back key acts as NOT NOW, so leaving that way runs OnClose and submits nothing.
  popup.backButton = popup.buttons.close;
  return popup;
}

}  // namespace vok::scene
