// BuildMore: the settings page: three switch rows and the audio sync row, the social row with its reward
// badges, the leaderboards, rate and privacy buttons and the close button, on a dark backdrop that takes
// taps.
#include "scene/build_more.h"

#include <functional>
#include <string>

#include "core/node_accessors.h"
#include "engine/image.h"
#include "engine/ui_name.h"
#include "scene/screen_layout.h"
#include "screens/ui_switch.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
using application::screens::More;
using application::screens::Switch;
using engine::Color;
using engine::GameObject;
using engine::SetUiName;
using layout::Box;

constexpr Color kBackdrop{0.05f, 0.04f, 0.16f, 0.94f};
constexpr Box kTitle{layout::kTop, layout::kCentre, {0, -220}, {900, 150}};
constexpr float kTitleFont = 110;
// A label covers -470 to 90 and a switch 150 to 370, leaving 60 between them. Labels are
// left-aligned, so all the row texts begin at -470 whatever their length.
constexpr float kRowLabelX = -190;
constexpr float kSwitchX = 260;
// Rows are 150 apart and are chosen by index in BuildMore, where a label and its control read the
// same entry. Reordering the array therefore means changing the indices there as well.
constexpr float kRowY[] = {470, 320, 170, 20};  // sound, music, sync, vibration (the one often hidden: last)
constexpr engine::Vec2 kLabelSize{560, 100};
constexpr float kLabelFont = 64;
constexpr engine::Vec2 kSwitchSize{220, 100};
constexpr float kKnob = 84;
constexpr float kSwitchFont = 36;
constexpr float kSyncFont = 44;
constexpr float kSocialY = -120;
// The social buttons stand at -260, 0 and 260; at 150 wide they leave 110 between neighbours.
constexpr float kSocialX = 260;
constexpr float kSocialSize = 150;
constexpr float kSocialFont = 80;
// Anchored to the button's top edge by its own centre, the badge straddles that edge, 28 above and
// 28 below.
constexpr Box kBadge{layout::kTop, layout::kCentre, {0, 0}, {120, 56}};
constexpr float kBadgeFont = 40;
constexpr engine::Vec2 kWide{640, 120};
constexpr float kWideFont = 54;
// The wide buttons are 140 apart and 120 high, so 20 stays free between them. The equal step also
// lets one button take another's place without upsetting the column.
constexpr float kServicesY = -280;
constexpr float kRateY = -420;
constexpr float kPrivacyY = -560;
constexpr float kCloseY = -730;
constexpr engine::Vec2 kClose{460, 140};
constexpr float kCloseFont = 70;

Box Centred(float x, float y, engine::Vec2 size) {
  return {layout::kCentre, layout::kCentre, {x, y}, size};
}

// A pill whose knob slides; the tap flips it, then runs `handler`.
Switch& AddSwitch(GameObject& parent, const std::string& uiName, float y, std::function<void()> handler) {
  // The click is left empty here because the real listener needs the Switch, and that can be added
  // only once the button's object exists.
  auto button = ui::AddCandyButton(parent, "Switch", Centred(kSwitchX, y, kSwitchSize),
                                   layout::CandyLook(colour::kOrange, kSwitchSize.y / 2), {});
  SetUiName(button.button->gameObject(), uiName);
  auto& toggle = button.button->gameObject().AddComponent<Switch>();
  toggle.autocreate = true;
  toggle.face = button.face->GetComponent<engine::Image>();
  // Everything is built in the on position: knob at kOnX, ON showing, OFF held back. The stored
  // setting has to be applied to the switch afterwards.
  Node& knob = ui::AddNode(*button.face, "Knob", Centred(Switch::kOnX, 0, {kKnob, kKnob}), true);
  ui::AddImage(knob.gameObject(), colour::kWhite, kKnob / 2);
  knob.CacheComponents();
  toggle.element = &knob;
  // ON covers -95 to 15 and OFF -10 to 100 around the centre of the face. The boxes overlap by 25,
  // so one of the two texts must be hidden at any time.
  Node& on = ui::AddNode(*button.face, "On", Centred(-40, 0, {110, 60}), true);
  ui::AddText(on.gameObject(), "ON", kSwitchFont, colour::kWhite);
  on.CacheComponents();
  Node& off = ui::AddNode(*button.face, "Off", Centred(45, 0, {110, 60}), false);
  ui::AddText(off.gameObject(), "OFF", kSwitchFont, colour::kWhite);
  off.CacheComponents();
  // The order carries the meaning: text1 is the ON node and text2 the OFF node. Swapped, the
  // switch would show the opposite of its state.
  toggle.text1 = &on;
  toggle.text2 = &off;
  toggle.CacheComponents();
  // Since the flip comes first, the handler runs with the switch already in its new position. The
  // handler is moved into the closure and called without a test, so it must not be empty: an empty
  // std::function throws when called.
  button.button->pointerClick.AddListener([&toggle, handler = std::move(handler)] {
    More::Flip(&toggle);
    handler();
  });
  return toggle;
}

Node& AddRowLabel(GameObject& parent, const char* text, float y) {
  Node& label = ui::AddNode(parent, std::string("Label ") + text, Centred(kRowLabelX, y, kLabelSize), true);
  ui::AddText(label.gameObject(), text, kLabelFont, colour::kWhite, engine::Text::Align::LEFT);
  label.CacheComponents();
  return label;
}

// One string serves as object name and UI name, and with ".reward" added it names the badge, as in
// "more.twitter.reward". The key is a separate identifier, passed through untouched to the
// returned struct.
More::Social AddSocial(GameObject& parent, const char* uiName, const char* glyph, Color face, float x,
                       std::string key, std::function<void()> click) {
  auto button = ui::AddCandyButton(parent, uiName, Centred(x, kSocialY, {kSocialSize, kSocialSize}),
                                   layout::CandyLook(face, kSocialSize / 2), std::move(click));
  SetUiName(button.button->gameObject(), uiName);
  ui::AddText(*button.face, glyph, kSocialFont, colour::kWhite);
  // The badge hangs on the button's own object, while the glyph sits on the face. It is made with
  // false, so it stays hidden until the screen shows it.
  Node& badge = ui::AddNode(button.button->gameObject(), "Badge", kBadge, false);
  ui::AddImage(badge.gameObject(), colour::kPink, kBadge.size.y / 2);
  GameObject& amount = ui::AddUiObject(badge.gameObject(), "Amount", Centred(0, 0, kBadge.size));
  // The amount is fixed text and does not follow any value in the program; if the reward changes,
  // this has to be changed with it.
  ui::AddText(amount, "+50", kBadgeFont, colour::kWhite);
  badge.CacheComponents();
  SetUiName(badge.gameObject(), std::string(uiName) + ".reward");
  return {button.button, &badge, std::move(key)};
}

// Text is white unless the caller passes another ink, as the yellow RATE US button does to keep
// its words readable. The button is returned as a plain Node, so callers needing more than showing
// or placing it would have to change the return type.
Node& AddWide(GameObject& parent, const char* uiName, const char* text, Color face, float y,
              std::function<void()> click, Color ink = colour::kWhite) {
  auto button = ui::AddCandyButton(parent, uiName, Centred(0, y, kWide), layout::CandyLook(face, kWide.y / 2),
                                   std::move(click));
  SetUiName(button.button->gameObject(), uiName);
  ui::AddText(*button.face, text, kWideFont, ink);
  return *button.button;
}

}  // namespace

More& BuildMore(SceneBuilder& builder, GameObject& canvas) {
  auto& more = builder.AddUi<More>(canvas, "More");
  engine::SetPanelName(more.gameObject(), "more");
  GameObject& root = more.gameObject();
  ui::Place(root, layout::kFullScreen);
  // The whole page hangs under this node instead of the root, so the screen can show or hide
  // backdrop and controls together through more.background.
  Node& backdrop = ui::AddNode(root, "Background", layout::kFullScreen, false);
  ui::AddImage(backdrop.gameObject(), kBackdrop).raycastTarget = true;
  backdrop.CacheComponents();
  more.background = &backdrop;
  GameObject& content = backdrop.gameObject();

  GameObject& title = ui::AddUiObject(content, "Title", kTitle);
  ui::AddText(title, "SETTINGS", kTitleFont, colour::kWhite);
  SetUiName(title, "more.title");

  AddRowLabel(content, "SOUND", kRowY[0]);
  AddRowLabel(content, "MUSIC", kRowY[1]);
  more.buttons.sound = &AddSwitch(content, "more.sound", kRowY[0], [&more] { more.OnSound(); });
  more.buttons.music = &AddSwitch(content, "more.music", kRowY[1], [&more] { more.OnMusic(); });
  AddRowLabel(content, "AUDIO SYNC", kRowY[2]);
  // It borrows the switches' x, size and radius so that the column lines up, but has no Switch
  // component: a tap opens something and there is no state to flip.
  auto sync = ui::AddCandyButton(content, "Calibration", Centred(kSwitchX, kRowY[2], kSwitchSize),
                                 layout::CandyLook(colour::kPurple, kSwitchSize.y / 2),
                                 [&more] { more.OnCalibration(); });
  SetUiName(sync.button->gameObject(), "more.calibration");
  ui::AddText(*sync.face, "SET", kSyncFont, colour::kWhite);
  more.buttons.calibration = sync.button;
  // Only on a device that vibrates: the row (label and switch) is shown by the screen.
  Node& vibration = ui::AddNode(content, "Vibration", layout::kFullScreen, false);
  AddRowLabel(vibration.gameObject(), "VIBRATION", kRowY[3]);
  more.buttons.vibration =
      &AddSwitch(vibration.gameObject(), "more.vibration", kRowY[3], [&more] { more.OnVibration(); });
  // Despite the field's name this is the whole row, not a text; hiding it takes the label and the
  // switch away together.
  more.texts.vibration = &vibration;

  more.buttons.facebook = AddSocial(content, "more.facebook", "f", colour::kFacebook, -kSocialX,
                                    "social.facebook", [&more] { more.OnFacebook(); });
  more.buttons.twitter = AddSocial(content, "more.twitter", "t", colour::kTwitter, 0, "social.twitter",
                                   [&more] { more.OnTwitter(); });
  more.buttons.instagram = AddSocial(content, "more.instagram", "i", colour::kInstagram, kSocialX,
                                     "social.instagram", [&more] { more.OnInstagram(); });

  more.buttons.services = &AddWide(content, "more.services", "LEADERBOARDS", colour::kPurple, kServicesY,
                                   [&more] { more.OnServices(); });
  // The button is created even when it is not on offer, so the pointer is valid and showing it
  // later needs no building.
  more.buttons.rate = &AddWide(
      content, "more.rate", "RATE US", colour::kYellow, kRateY, [&more] { more.OnRate(); }, colour::kInk);
  more.buttons.rate->autocreate = false;  // shown while the rate-us popup may be offered
  more.buttons.privacy = &AddWide(content, "more.privacy", "PRIVACY POLICY", Color{0.30f, 0.30f, 0.42f, 1},
                                  kPrivacyY, [&more] { more.OnPrivacyPolicy(); });
  // The first place, -560, is where the privacy button is built; the second, -420, is the rate
  // button's. With RATE US hidden, the privacy button can move up and close the gap. Both come
  // from the constants used above, so a changed layout carries over.
  more.privacyPlaces = {kPrivacyY, kRateY};
  auto close =
      ui::AddCandyButton(content, "Close", Centred(0, kCloseY, kClose),
                         layout::CandyLook(colour::kBlue, kClose.y / 2), [&more] { more.OnClose(); });
  ui::AddText(*close.face, "CLOSE", kCloseFont, colour::kWhite);
  SetUiName(close.button->gameObject(), "more.close");
  // The same button is stored twice, so the page's back route and a tap on CLOSE both run OnClose.
  more.buttons.close = close.button;
  more.backButton = close.button;
  return more;
}

}  // namespace vok::scene
