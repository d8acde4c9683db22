// BuildRewards: the gift popup is a dark backdrop that swallows taps, with the present picture
// and, once the gems are paid, the double and close buttons.
#include "scene/build_rewards.h"

#include "engine/pointer_target.h"
#include "engine/ui_name.h"
#include "rewards/present_button.h"
#include "scene/rewards_layout.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
namespace r = layout::rewards;
using engine::GameObject;

// Shared by the double and close buttons. The name is used for both the object and the interface
// tree, and autocreate is turned off so that neither button appears merely because the popup does.
vok::entities::Button& AddPopupButton(GameObject& root, const std::string& name, const layout::Box& box,
                                      engine::Color face, const char* label, float font,
                                      std::function<void()> onClick) {
  auto button =
      ui::AddCandyButton(root, name, box, layout::CandyLook(face, r::kButtonRadius), std::move(onClick));
  ui::AddText(*button.face, label, font, colour::kWhite);
  engine::SetUiName(button.button->gameObject(), name);
  button.button->autocreate = false;
  return *button.button;
}

}  // namespace

application::popups::Present& BuildPresent(SceneBuilder& builder, GameObject& canvas) {
  auto& popup = builder.AddUi<application::popups::Present>(canvas, "Present");
  engine::SetPanelName(popup.gameObject(), "present");
  ui::Place(popup.gameObject(), layout::kFullScreen);
  GameObject& root = popup.gameObject();

  // The backdrop is the one node here that shows together with the popup. The picture and both
  // buttons are built hidden and handed over by pointer for the popup to bring up.
  Node& background = ui::AddNode(root, "Background", layout::kFullScreen, true);
  ui::AddImage(background.gameObject(), r::kBackdrop);
  background.gameObject().AddComponent<engine::PointerTarget>();  // swallows taps
  background.CacheComponents();
  popup.background = &background;

  GameObject& heading = ui::AddUiObject(root, "Title", r::kHeading);
  ui::AddText(heading, popup.title, r::kHeadingFont, colour::kYellow);
  engine::SetUiName(heading, "present.title");

  Node& picture = ui::AddNode(root, "Picture", r::kPicture, false);
  ui::AddImage(picture.gameObject(), colour::kWhite, 0, "present.1");
  picture.CacheComponents();
  popup.decoration2 = &picture;

  // The lambdas hold the popup by reference, which works because the buttons are descendants of
  // the popup's own object.
  popup.buttons.action = &AddPopupButton(root, "present.double", r::kDouble, colour::kGreen, "x2 WATCH VIDEO",
                                         r::kDoubleFont, [&popup] { popup.OnAction(); });
  popup.buttons.close = &AddPopupButton(root, "present.close", r::kClose, colour::kBlue, "CLOSE",
                                        r::kCloseFont, [&popup] { popup.OnClose(); });
  // The back key takes the close path, so it never starts the video.
  popup.backButton = popup.buttons.close;
  return popup;
}

// The popup must be built before this runs, since the button keeps a pointer to it.
void AddPresentButton(GameObject& screen, application::popups::Present& popup) {
  // No click handler is passed because the component that handles the click does not exist yet;
  // its listener is added at the end.
  auto button = ui::AddCandyButton(screen, "Present", r::kPresentButton,
                                   layout::CandyLook(colour::kPink, r::kPresentRadius), nullptr);
  GameObject& object = button.button->gameObject();
  engine::SetUiName(object, "menu.present");
  auto& gift = object.AddComponent<application::buttons::PresentButton>();
  gift.popup = &popup;
  // Points at the face, which also carries the icon and both labels, so whatever is done to the
  // face's transform carries them along.
  gift.pulse = button.face;
  ui::AddPanel(*button.face, "Icon", r::kPresentIcon, colour::kWhite, 0, "present.1");
  gift.text1 =
      &ui::AddLabel(*button.face, "Time", r::kPresentLabel, "^1:^2", r::kPresentFont, colour::kWhite);
  engine::SetUiName(gift.text1->gameObject(), "menu.present.time");
  // Takes the same box as the time label, so only one of the two should be visible at once. This
  // one starts inactive and the time label has the place first.
  GameObject& ready = ui::AddUiObject(*button.face, "Ready", r::kPresentLabel);
  ui::AddText(ready, "FREE!", r::kPresentFont, colour::kYellow);
  engine::SetUiName(ready, "menu.present.ready");
  ready.SetActive(false);
  gift.text2 = &ready;
  // The gift component sits on the same object as the button, so the captured reference lasts as
  // long as the listener does.
  button.button->pointerClick.AddListener([&gift] { gift.OnPointerClick(); });
}

}  // namespace vok::scene
