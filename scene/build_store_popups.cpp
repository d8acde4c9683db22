// BuildStorePopups: the gem reward popup and the two unlock popups. Each is a full-screen
// backdrop that swallows taps, so nothing behind it can be pressed while it is up.
#include <string>

#include "core/button.h"
#include "core/text_node.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/pointer_target.h"
#include "engine/ui_name.h"
#include "scene/build_store.h"
#include "scene/store_layout.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
namespace s = layout::store;
using engine::GameObject;

// A node whose alpha fades the whole subtree.
Node& AddFadingNode(GameObject& parent, std::string name, const layout::Box& box) {
  // The CanvasGroup is added before CacheComponents runs. Callers that put an image on the
  // returned node later, as the ball, plate, song card and gem do, call CacheComponents again
  // themselves.
  Node& node = ui::AddNode(parent, std::move(name), box, false);
  node.gameObject().AddComponent<engine::CanvasGroup>();
  node.CacheComponents();
  return node;
}

// The caller stores the returned node as the popup's background. The gem reward popup also uses it
// as the parent of its burst icons, so those icons belong to the backdrop's subtree and not to the
// popup's root.
Node& AddBackdrop(GameObject& root) {
  Node& background = ui::AddNode(root, "Background", layout::kFullScreen, false);
  ui::AddImage(background.gameObject(), colour::kWhite);
  background.gameObject().AddComponent<engine::PointerTarget>();  // swallows taps
  background.CacheComponents();
  return background;
}

Node& AddOrnament(GameObject& root) {
  Node& ornament = ui::AddNode(root, "Decoration", s::kOrnament, false);
  ui::AddImage(ornament.gameObject(), s::kOrnamentColour, 0, "star");
  ornament.CacheComponents();
  return ornament;
}

// The result is a reference to a button owned by the scene, so callers may keep its address. The
// callback is moved into the button and must capture only things that live as long as the popup.
vok::entities::Button& AddCloseButton(GameObject& root, std::string name, std::string label,
                                      std::function<void()> onClick) {
  auto close =
      ui::AddCandyButton(root, std::move(name), s::kClose,
                         {colour::kGreen, s::kCloseRadius, layout::kButtonDepth, layout::kButtonShadeFactor,
                          layout::kPressScale, layout::kPressTime, layout::kReleaseTime},
                         std::move(onClick));
  ui::AddText(*close.face, std::move(label), s::kCloseFont, colour::kWhite);
  // The name is read back from the object because `name` was moved into AddCandyButton above and
  // can no longer be relied on here.
  engine::SetUiName(close.button->gameObject(), close.button->gameObject().name);
  close.button->gameObject().AddComponent<engine::CanvasGroup>();
  close.button->autocreate = false;
  close.button->CacheComponents();
  return *close.button;
}

// Headings built here share one box, so the three of an unlock popup lie exactly on top of each
// other. Each has its own CanvasGroup and can therefore fade separately.
Node& AddHeading(GameObject& root, std::string name, std::string text) {
  Node& heading = AddFadingNode(root, std::move(name), s::kHeading);
  ui::AddText(heading.gameObject(), std::move(text), s::kHeadingFont, colour::kYellow);
  return heading;
}

// Shared by both unlock popups. T needs the members filled in below: background, decoration,
// element1 to element3, songTitle, the three titles, buttons.close and backButton, plus an OnClose
// method. A missing one shows up as a compile error. `prefix` only names the close button:
// "unlock_index" gives "unlock_index.close".
template <class T>
T& BuildUnlockPopup(SceneBuilder& builder, GameObject& canvas, const std::string& name,
                    const std::string& panel, const std::string& prefix) {
  T& popup = builder.AddUi<T>(canvas, name);
  engine::SetPanelName(popup.gameObject(), panel);
  ui::Place(popup.gameObject(), layout::kFullScreen);
  GameObject& root = popup.gameObject();
  popup.background = &AddBackdrop(root);
  popup.decoration = &AddOrnament(root);

  Node& ball = AddFadingNode(root, "Ball", s::kBallPicture);
  // A corner radius of half the width turns a square box into a circle, so the ball's box has to
  // stay square.
  ui::AddImage(ball.gameObject(), colour::kWhite, s::kBallPicture.size.x / 2, "Balls/2006");
  ui::AddPanel(ball.gameObject(), "Gloss", s::kBallGloss, {1, 1, 1, 0.35f}, s::kBallGloss.size.y / 2);
  // Called a second time because the call inside AddFadingNode came before the image and the gloss
  // existed.
  ball.CacheComponents();
  popup.element1 = &ball;

  Node& plate = AddFadingNode(root, "Plate", s::kPlatePicture);
  ui::AddImage(plate.gameObject(), colour::kWhite, 0, "Plates/2002");
  plate.CacheComponents();
  popup.element2 = &plate;

  // The note and the title are children of the card, so the card's alpha fades all three together.
  // The title starts empty and is reached through popup.songTitle.
  Node& song = AddFadingNode(root, "Song", s::kSongCard);
  ui::AddImage(song.gameObject(), colour::kPurple, s::kSongCardRadius);
  ui::AddText(ui::AddUiObject(song.gameObject(), "Note", s::kSongCardNote), "\u266A", s::kSongCardFont * 1.4f,
              colour::kWhite);
  popup.songTitle = &ui::AddLabel(song.gameObject(), "Title", s::kSongCardTitle, "", s::kSongCardFont);
  song.CacheComponents();
  popup.element3 = &song;

  // The numbers pair up with the elements above: title1 with the ball in element1, title2 with the
  // plate in element2, title3 with the song card in element3. Keep both sets in the same order.
  popup.texts.title1 = &AddHeading(root, "Title1", "NEW BALL!");
  popup.texts.title2 = &AddHeading(root, "Title2", "NEW PLATE!");
  popup.texts.title3 = &AddHeading(root, "Title3", "NEW SONG!");
  popup.buttons.close = &AddCloseButton(root, prefix + ".close", "GREAT!", [&popup] { popup.OnClose(); });
  // Back and close are the same button, so leaving either way goes through OnClose. This must
  // follow the line above, which sets the pointer being copied.
  popup.backButton = popup.buttons.close;
  return popup;
}

}  // namespace

application::popups::UnlockIndex& BuildUnlockIndex(SceneBuilder& builder, GameObject& canvas) {
  return BuildUnlockPopup<application::popups::UnlockIndex>(builder, canvas, "UnlockIndex", "unlock_index",
                                                            "unlock_index");
}

application::popups::UnlockRandom& BuildUnlockRandom(SceneBuilder& builder, GameObject& canvas) {
  return BuildUnlockPopup<application::popups::UnlockRandom>(builder, canvas, "UnlockRandom", "unlock_random",
                                                             "unlock_random");
}

application::popups::CurrencyPromotion& BuildCurrencyPromotion(SceneBuilder& builder, GameObject& canvas) {
  auto& popup = builder.AddUi<application::popups::CurrencyPromotion>(canvas, "CurrencyPromotion");
  engine::SetPanelName(popup.gameObject(), "currency_promotion");
  ui::Place(popup.gameObject(), layout::kFullScreen);
  GameObject& root = popup.gameObject();
  popup.background = &AddBackdrop(root);
  popup.decoration1 = &AddOrnament(root);
  // The present is a plain node without a CanvasGroup, unlike the gem below, which has one for its
  // alpha.
  Node& present = ui::AddNode(root, "Present", s::kRewardPresent, false);
  ui::AddImage(present.gameObject(), colour::kWhite, 0, "present.1");
  present.CacheComponents();
  popup.decoration2 = &present;
  Node& gem = AddFadingNode(root, "Gem", s::kRewardGem);
  ui::AddImage(gem.gameObject(), colour::kWhite, 0, "gem");
  gem.CacheComponents();
  popup.currency = &gem;
  // "^1" stands for the amount, so a reward of 50 reads "+50".
  auto& amount = ui::AddLabel(root, "Amount", s::kRewardAmount, "+^1", s::kRewardFont, colour::kYellow);
  popup.text = &amount;
  auto& heading =
      ui::AddLabel(root, "Heading", s::kRewardHeading, "", s::kRewardHeadingFont, colour::kYellow);
  ui::AddImage(heading.gameObject(), colour::kTitlePlate, s::kRewardHeadingRadius);
  engine::SetUiName(heading.gameObject(), "currency_promotion.heading");
  // The heading has a plate behind it but no text yet. It starts inactive so that an empty plate
  // is not seen when no heading is set.
  heading.gameObject().SetActive(false);
  popup.heading = &heading;
  // The burst flies over the backdrop, under nothing else.
  for (int i = 0; i < s::kBurstGems; ++i) {
    // The icons all start in the same box with the same name, so they are told apart only by their
    // position in popup.icons. Each needs its own CanvasGroup to fade on its own.
    Node& icon = AddFadingNode(popup.background->gameObject(), "Burst", s::kBurstGem);
    ui::AddImage(icon.gameObject(), colour::kWhite, 0, "gem");
    icon.CacheComponents();
    popup.icons.push_back(&icon);
  }
  return popup;
}

}  // namespace vok::scene
