// BuildCalibration: the calibration card and its scene values. The backdrop takes the pointer so
// that no tap on the card's margins reaches the menu or starts a run behind it.
#include "scene/build_calibration.h"

#include "core/button.h"
#include "core/controller.h"
#include "engine/audio/audio_source.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/scene.h"
#include "engine/ui_name.h"
#include "scene/screen_layout.h"
#include "screens/ui_widgets.h"
#include "songs/controller_songs.h"

namespace vok::scene {
namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
using engine::GameObject;
using engine::SetUiName;
using layout::Box;
using layout::kBottom;
using layout::kCentre;
using layout::kTop;

namespace card {
// At alpha 0.80 the menu stays faintly visible behind the card, so the popup reads as lying over
// it.
constexpr engine::Color kDimmer{0.02f, 0.02f, 0.08f, 0.80f};
constexpr engine::Color kCardColour{0.10f, 0.08f, 0.26f, 0.96f};
constexpr Box kCard{kCentre, kCentre, {0, 0}, {940, 1500}};
constexpr float kCardRadius = 60;
constexpr Box kTitle{kTop, kCentre, {0, -100}, {860, 110}};
constexpr float kTitleFont = 84;
constexpr Box kStatus{kTop, kCentre, {0, -215}, {860, 80}};
constexpr float kStatusFont = 36;
// Boxes hang from the card's top or bottom edge by their centres. START covers 280 to 400 below
// the top and TAP 450 to 810. On the 1500-high card that leaves TAP's lower edge 690 above the
// bottom, 75 clear of the value label, whose top is at 615.
constexpr Box kStart{kTop, kCentre, {0, -340}, {420, 120}};
constexpr Box kTap{kTop, kCentre, {0, -630}, {760, 360}};
constexpr float kButtonRadius = 50;
constexpr float kButtonFont = 60;
constexpr float kTapFont = 110;
constexpr Box kValue{kBottom, kCentre, {0, 560}, {600, 110}};
constexpr float kValueFont = 88;
// The track runs from -280 to 280. A 72-wide knob centred on its end would reach 316, 9 short of
// the plus button, which starts at 325. Widen the track or the knob and the buttons have to move
// out too.
constexpr Box kTrack{kBottom, kCentre, {0, 430}, {560, 28}};
constexpr engine::Vec2 kKnob{72, 72};
constexpr Box kMinus{kBottom, kCentre, {-380, 430}, {110, 110}};
constexpr Box kPlus{kBottom, kCentre, {380, 430}, {110, 110}};
constexpr Box kSave{kBottom, kCentre, {-210, 140}, {380, 140}};
constexpr Box kClose{kBottom, kCentre, {210, 140}, {380, 140}};
constexpr Box kHint{kBottom, kCentre, {0, 330}, {860, 60}};
constexpr float kHintFont = 32;
}  // namespace card

ui::CandyButton AddButton(GameObject& parent, const char* name, const Box& box, engine::Color face,
                          const char* label, float font, const char* uiName, std::function<void()> click) {
  // The corner radius is capped at half the height, since a larger one has no meaning on the box.
  // The buttons here are at least 110 high, so min(50, 55) and upwards gives 50; the cap matters
  // once a box is lower than 100.
  auto button = ui::AddCandyButton(parent, name, box,
                                   layout::CandyLook(face, std::min(card::kButtonRadius, box.size.y / 2)),
                                   std::move(click));
  ui::AddText(*button.face, label, font, colour::kWhite);
  // The name goes on the button's own object, while the label is drawn on its face. The returned
  // pair lets the caller attach more listeners or keep the button.
  SetUiName(button.button->gameObject(), uiName);
  return button;
}

// A pointer that takes taps and does nothing with them.
void AddBlocker(GameObject& object) {
  auto& button = object.AddComponent<vok::entities::Button>();
  object.AddComponent<vok::entities::ButtonTarget>(button);
  button.autocreate = true;
  button.CacheComponents();
}

// The slider's track: a press or a drag on it sets the offset under the finger.
void AddTrack(GameObject& parent, application::popups::Calibration& popup) {
  GameObject& track = ui::AddPanel(parent, "Slider", card::kTrack, {1, 1, 1, 0.35f}, card::kTrack.size.y / 2);
  SetUiName(track, "calibration.slider");
  auto& button = track.AddComponent<vok::entities::Button>();
  track.AddComponent<vok::entities::ButtonTarget>(button);
  button.autocreate = true;
  // The closure holds references, so the popup must live as long as the track's listeners. Scene
  // and input are looked up at each event instead of being kept from build time, and a missing one
  // drops the event.
  auto slide = [&popup, &track] {
    const engine::Scene* scene = track.scene();
    const engine::Input* input = scene ? scene->context().input : nullptr;
    if (!input) return;
    // The letterbox is fitted anew from the current screen size, so a resized window still maps
    // the finger correctly. OnSlide receives x in design units of the screen: nothing here
    // subtracts the track's position or turns it into milliseconds.
    const engine::Vec2 design = engine::Letterbox::Fit(input->screenSize).ToDesign(input->pointerPosition());
    popup.OnSlide(design.x);
  };
  // Listening to the press as well as the move lets a tap on the track set the offset at once,
  // with no drag needed.
  button.pointerDown.AddListener(slide);
  button.pointerMove.AddListener(slide);
  button.CacheComponents();
  // The knob takes no taps: the track under it does.
  GameObject& knob = ui::AddPanel(track, "Knob", {kCentre, kCentre, {0, 0}, card::kKnob}, colour::kYellow,
                                  card::kKnob.x / 2);
  SetUiName(knob, "calibration.slider.knob");
  popup.track = &track;
  popup.knob = &knob;
}

}  // namespace

application::popups::Calibration& BuildCalibration(SceneBuilder& builder, GameObject& canvas) {
  using application::popups::Calibration;
  auto& popup = builder.AddUi<Calibration>(canvas, "Calibration");
  GameObject& root = popup.gameObject();
  ui::Place(root, layout::kFullScreen);
  engine::SetPanelName(root, "calibration");
  GameObject& backdrop = ui::AddPanel(root, "Backdrop", layout::kFullScreen, card::kDimmer);
  AddBlocker(backdrop);
  GameObject& face = ui::AddPanel(root, "Card", card::kCard, card::kCardColour, card::kCardRadius);

  GameObject& title = ui::AddUiObject(face, "Title", card::kTitle);
  ui::AddText(title, "AUDIO OFFSET", card::kTitleFont, colour::kWhite);
  SetUiName(title, "calibration.title");
  // Status and value start blank and the popup keeps pointers to both; the title's text is fixed,
  // so no pointer to it is kept.
  popup.status = &ui::AddLabel(face, "Status", card::kStatus, "", card::kStatusFont, colour::kWhite);
  SetUiName(popup.status->gameObject(), "calibration.status");

  AddButton(face, "Start", card::kStart, colour::kGreen, "START", card::kButtonFont, "calibration.start",
            [&popup] { popup.OnStart(); });
  // The tap counts on the press: a release comes a finger's lift later than the beat.
  auto tap = AddButton(face, "Tap", card::kTap, colour::kPink, "TAP", card::kTapFont, "calibration.tap", {});
  // The click handler above is left empty on purpose: calling OnTap there too would count one
  // touch twice, on press and on release.
  tap.button->pointerDown.AddListener([&popup] { popup.OnTap(); });

  popup.value = &ui::AddLabel(face, "Value", card::kValue, "", card::kValueFont, colour::kYellow);
  SetUiName(popup.value->gameObject(), "calibration.value");
  GameObject& hint = ui::AddUiObject(face, "Hint", card::kHint);
  ui::AddText(hint, "\u2190 beats earlier          beats later \u2192", card::kHintFont, colour::kWhite);
  AddTrack(face, popup);
  // Both step buttons share OnStep and differ just in the sign of kStepMs.
  AddButton(face, "Minus", card::kMinus, colour::kBlue, "-", card::kButtonFont, "calibration.minus",
            [&popup] { popup.OnStep(-Calibration::kStepMs); });
  AddButton(face, "Plus", card::kPlus, colour::kBlue, "+", card::kButtonFont, "calibration.plus",
            [&popup] { popup.OnStep(Calibration::kStepMs); });
  AddButton(face, "Save", card::kSave, colour::kGreen, "SAVE", card::kButtonFont, "calibration.save",
            [&popup] { popup.OnSave(); });
  // The back button is the CLOSE button itself, so both routes end in OnClose.
  popup.backButton = AddButton(face, "Close", card::kClose, colour::kOrange, "CLOSE", card::kButtonFont,
                               "calibration.close", [&popup] { popup.OnClose(); })
                         .button;

  popup.clicks = &root.AddComponent<engine::AudioSource>();
  // The player is picked up once, here. The songs controller has to be registered before this
  // call; without it the popup is still built and its player is left as it was.
  if (auto* songs = builder.controller.controllers.songs) popup.player = songs->player;
  return popup;
}

}  // namespace vok::scene
