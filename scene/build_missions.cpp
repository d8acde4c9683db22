// BuildMissions: the mission controller, the prepare screen's mission card and the in-game
// banners (the flow raises the best-score one), a reached mission dropping its banner in, and the
// reward presented by the gem reward popup.
#include <string>

#include "core/controller.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/ui_name.h"
#include "rewards/controller_missions.h"
#include "scene/scene_builder.h"
#include "scene/screen_layout.h"
#include "screens/controller_notifications.h"
#include "screens/currency_promotion.h"
#include "screens/notification.h"
#include "screens/prepare.h"
#include "screens/ui_widgets.h"
#include "store/controller_store.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
using application::entities::ControllerMissions;
using application::entities::ControllerNotifications;
using engine::GameObject;

// The look is written out by hand so that the button can be shallower, at 0.6 of the normal depth.
// The values are positional and must follow ButtonLook's field order; half the height as radius
// gives round ends.
ui::ButtonLook SkipLook() {
  return {colour::kPurple,
          layout::prepare::kMissionSkip.size.y / 2,
          layout::kButtonDepth * 0.6f,
          layout::kButtonShadeFactor,
          layout::kPressScale,
          layout::kPressTime,
          layout::kReleaseTime};
}

void AddMissionCard(ui::Prepare& prepare, ControllerMissions& missions) {
  namespace p = layout::prepare;
  GameObject& screen = prepare.gameObject();
  // The card is made with false, so it does not show itself; its parts hang under this one node
  // and appear or vanish with it.
  Node& card = ui::AddNode(screen, "Mission", p::kMission, false);
  ui::AddImage(card.gameObject(), p::kMissionCard, p::kMissionRadius);
  card.CacheComponents();
  GameObject& root = card.gameObject();
  engine::SetUiName(root, "prepare.mission.card");

  auto& title =
      ui::AddLabel(root, "Title", p::kMissionTitle, "MISSION ^1", p::kMissionTitleFont, colour::kYellow);
  // AddLabel is given no alignment, so it is set afterwards on the engine text beneath the label.
  // If that component is absent the label keeps the alignment it has.
  if (auto* text = title.gameObject().GetComponent<engine::Text>())
    text->alignment = engine::Text::Align::LEFT;
  auto& description = ui::AddLabel(root, "Description", p::kMissionText, "", p::kMissionTextFont);
  if (auto* text = description.gameObject().GetComponent<engine::Text>())
    text->alignment = engine::Text::Align::LEFT;
  engine::SetUiName(description.gameObject(), "prepare.mission");

  GameObject& bar = ui::AddPanel(root, "Bar", p::kMissionBar, colour::kBarBack, p::kMissionBarRadius);
  // The fill is as large as the bar and is never resized here: progress is the share of the image
  // that is drawn, so fillAmount 0.5 shows half the width. It starts at 0, leaving the bar empty
  // until a value is set.
  GameObject& fill =
      ui::AddPanel(bar, "Fill", {layout::kCentre, layout::kCentre, {0, 0}, p::kMissionBar.size},
                   colour::kGreen, p::kMissionBarRadius);
  auto* fillImage = fill.GetComponent<engine::Image>();
  fillImage->fill = engine::Image::Fill::HORIZONTAL;
  fillImage->fillAmount = 0;
  engine::SetUiName(bar, "prepare.mission.progress");

  auto& reward =
      ui::AddLabel(root, "Reward", p::kMissionReward, "+^1", p::kMissionRewardFont, colour::kYellow);
  engine::SetUiName(reward.gameObject(), "prepare.mission.reward");

  // The tap goes to the prepare screen and not straight to the missions controller. The closure
  // holds a reference, so the screen must outlive the button, which is its own descendant.
  auto skip =
      ui::AddCandyButton(root, "Skip", p::kMissionSkip, SkipLook(), [&prepare] { prepare.OnSkipMission(); });
  skip.button->autocreate = false;  // shown by the card, online only
  engine::SetUiName(skip.button->gameObject(), "prepare.skip");
  ui::AddText(*skip.face, "SKIP \u25B6", p::kMissionSkipFont, colour::kWhite);

  // Filled by position, once all the parts exist, so the order must match the screen's mission
  // struct. The fill's image is passed and not the bar, as that is the part that changes.
  prepare.mission = {&card, &title, &description, fillImage, &reward, skip.button};
  prepare.missions = &missions;
}

application::popups::Notification& AddBanner(SceneBuilder& builder, GameObject& canvas,
                                             const std::string& name, const std::string& uiName,
                                             const std::string& message, engine::Color face) {
  namespace n = layout::notification;
  // The wording is drawn once and no pointer to it is kept, so a banner has a fixed message; a new
  // message means a further banner. CacheComponents runs at the end, after the image and the text
  // are in place.
  auto& banner = builder.AddUi<application::popups::Notification>(canvas, name);
  ui::Place(banner.gameObject(), n::kBanner);
  ui::AddImage(banner.gameObject(), face, n::kRadius);
  GameObject& text = ui::AddUiObject(banner.gameObject(), "Text",
                                     {layout::kCentre, layout::kCentre, {0, 0}, n::kBanner.size});
  ui::AddText(text, message, n::kFont, colour::kWhite);
  engine::SetUiName(text, uiName);
  banner.CacheComponents();
  return banner;
}

ControllerNotifications& AddNotifications(SceneBuilder& builder) {
  namespace n = layout::notification;
  auto& notifications = builder.Add<ControllerNotifications>("ControllerNotifications");
  notifications.autocreate = true;
  // The banners share one layer over the popups, the panel their names belong to.
  GameObject& canvas = ui::AddUiObject(*builder.canvases.popups, "Notifications", layout::kFullScreen);
  engine::SetPanelName(canvas, "notification");
  // The controller gets the layer as well as the banners because the layer is switched off at the
  // end of this function, and has to be switched on again for a banner to be seen.
  notifications.layer = &canvas;
  notifications.score =
      &AddBanner(builder, canvas, "NotificationBest", "notification.best", "NEW BEST SCORE!", n::kBest);
  notifications.mission = &AddBanner(builder, canvas, "NotificationMission", "notification.mission",
                                     "MISSION COMPLETE!", n::kMission);
  // Connect comes after the layer and both banners are assigned, and while the layer is still
  // active. Keep that order when adding a banner.
  notifications.Connect();
  canvas.SetActive(false);
  builder.controller.controllers.notifications = &notifications;
  return notifications;
}

}  // namespace

// Call this after the store, the prepare screen and the currency popups are built. Their pointers
// are read once: a missing store or prepare screen is skipped without a message, and one created
// later is not linked up.
void BuildMissions(SceneBuilder& builder) {
  auto& missions = builder.Add<ControllerMissions>("ControllerMissions");
  missions.autocreate = true;
  application::Controller& controller = builder.controller;
  controller.controllers.mission = &missions;
  // The pointer is copied as it is now, so replacing the promotion popup later would not reach the
  // missions controller.
  missions.reward = controller.popups.currency.promotion;
  if (controller.controllers.store) controller.controllers.store->missions = &missions;
  if (controller.screens.prepare) AddMissionCard(*controller.screens.prepare, missions);

  ControllerNotifications& notifications = AddNotifications(builder);
  // This is the link between the two controllers: missions reports a completion without knowing
  // about banners. It is set last because it needs the notifications object, which has to outlive
  // the callback.
  missions.missionComplete = [&notifications] { notifications.Show(ControllerNotifications::Type::MISSION); };
}

}  // namespace vok::scene
