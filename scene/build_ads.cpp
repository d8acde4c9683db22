// BuildAds: the stand-in ad network with its overlays (a banner strip at the bottom, a panel
// with a countdown and a close button for full-screen ads, above everything else) and the
// revive screen laid out on the screens canvas.
#include <spdlog/spdlog.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/io/resources.h"
#include "engine/ui_name.h"
#include "platform/ad_network.h"
#include "platform/ad_overlay.h"
#include "platform/settings.h"
#include "scene/scene_builder.h"
#include "screens/revive.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

using application::screens::AddCandyButton;
using application::screens::AddLabel;
using application::screens::AddNode;
using application::screens::AddPanel;
using application::screens::AddText;
using application::screens::ButtonLook;
using application::screens::UiBox;
using platform::AdNetwork;
using platform::AdOverlay;
using platform::AdTapTarget;

// Scene values of the ad overlays and the revive screen, in design units.
namespace values {
constexpr int kAdCanvasOrder = 20;    // above the popups: an open ad covers the whole game
constexpr float kBannerHeight = 150;  // the ball's play area keeps clear of it (ball_values.h)
const engine::Color kBannerColour{0.12f, 0.12f, 0.16f, 0.96f};
const engine::Color kCoverColour{0.02f, 0.02f, 0.05f, 0.94f};
const engine::Color kPanelColour{0.95f, 0.95f, 0.97f, 1};
const engine::Color kInkColour{0.15f, 0.15f, 0.2f, 1};
const UiBox kPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {860, 1200}};
const UiBox kAdClose{{1, 1}, {1, 1}, {-30, -30}, {120, 120}};

const ButtonLook kReviveLook{{0.08f, 0.56f, 0.25f, 1}};  // faces dark enough for white text
const ButtonLook kCloseLook{{0.40f, 0.40f, 0.47f, 1}, 30, 8};
// The screen moves the buttons itself: the action button from 350 up by 200, the close button at 370.
const UiBox kReviveButton{{0.5f, 0}, {0.5f, 0.5f}, {0, 350}, {620, 180}};
const UiBox kCloseButton{{0.5f, 0}, {0.5f, 0.5f}, {0, 370}, {380, 90}};
const UiBox kDecorationText{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 520}, {1000, 160}};
const UiBox kCompleteText{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 200}};
// Under the percentage, inside the ring; it pops in and fades with the percentage.
const UiBox kCompleteWords{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {520, 80}};
const UiBox kRing{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {560, 560}};
const UiBox kRays{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {980, 980}};
constexpr const char* kReviveSound = "Audio/effects/reward.wav";
}  // namespace values

AdNetwork::Config NetworkConfig(const LaunchOptions& options) {
  platform::Ad::Settings::Network stored;
  if (const Settings* settings = Settings::GetInstance()) stored = settings->ad.network;
  AdNetwork::Config config;
  config.script = AdNetwork::ParseScript(options.ads.empty() ? stored.script : options.ads);
  config.fillRate = stored.fillRate;
  config.loadTime = stored.loadTime;
  config.interstitialTime = stored.interstitialTime;
  config.videoTime = stored.videoTime;
  config.autoClose = stored.autoClose;
  return config;
}

engine::GameObject& AddAdCanvas(SceneBuilder& builder) {
  auto object = std::make_unique<engine::GameObject>("Canvas.Ads");
  // Spans the design canvas, so the banner can anchor to its bottom edge.
  object->AddRect().size = {engine::RectTransform::kDesignWidth, engine::RectTransform::kDesignHeight};
  object->AddComponent<engine::Canvas>().sortingOrder = values::kAdCanvasOrder;
  return builder.scene.Add(std::move(object));
}

AdTapTarget& AddTap(engine::GameObject& object) {
  return object.AddComponent<AdTapTarget>();
}

void AddAdNetwork(SceneBuilder& builder) {
  engine::GameObject& canvas = AddAdCanvas(builder);
  AdOverlay::View view;

  engine::GameObject& banner =
      AddPanel(canvas, "Ad.Banner",
               {{0.5f, 0}, {0.5f, 0}, {0, 0}, {engine::RectTransform::kDesignWidth, values::kBannerHeight}},
               values::kBannerColour);
  AddText(banner, "AD  ·  banner", 48, {0.85f, 0.85f, 0.9f, 1});
  engine::SetUiName(banner, "ad.banner");
  view.banner = &banner;
  view.bannerTap = &AddTap(banner);

  // The cover takes every tap, so the game below never sees a press while an ad is open.
  engine::GameObject& screen =
      AddPanel(canvas, "Ad.Screen",
               {{0.5f, 0.5f},
                {0.5f, 0.5f},
                {0, 0},
                {engine::RectTransform::kDesignWidth, engine::RectTransform::kDesignHeight}},
               values::kCoverColour);
  screen.GetComponent<engine::Image>()->raycastTarget = true;
  AddTap(screen);
  engine::SetPanelName(screen, "ad");
  view.screen = &screen;
  engine::GameObject& panel = AddPanel(screen, "Panel", values::kPanel, values::kPanelColour, 40);
  panel.GetComponent<engine::Image>()->raycastTarget = true;
  view.panelTap = &AddTap(panel);
  engine::GameObject& title =
      application::screens::AddUiObject(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -120}, {800, 120}});
  view.title = &AddText(title, "", 72, values::kInkColour);
  engine::SetUiName(title, "ad.title");
  engine::GameObject& countdown =
      application::screens::AddUiObject(panel, "Countdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 260}});
  view.countdown = &AddText(countdown, "", 180, values::kInkColour);
  engine::SetUiName(countdown, "ad.countdown");
  engine::GameObject& close = AddPanel(screen, "Close", values::kAdClose, {1, 1, 1, 0.9f}, 60);
  close.GetComponent<engine::Image>()->raycastTarget = true;
  AddText(close, "X", 72, values::kInkColour);
  engine::SetUiName(close, "ad.close");
  view.close = &close;
  view.closeTap = &AddTap(close);

  auto object = std::make_unique<engine::GameObject>("AdNetwork");
  auto& overlay = object->AddComponent<AdOverlay>(NetworkConfig(builder.options));
  overlay.view = view;
  builder.scene.Add(std::move(object));  // its creation step binds the ad policy
}

engine::AudioClip LoadReviveSound(const engine::Scene& scene) {
  const engine::Resources* resources = scene.context().resources;
  if (!resources) return {};
  const std::string path = resources->FilePath(values::kReviveSound);
  std::string error;
  if (!path.empty())
    if (auto clip = engine::AudioClip::FromFile(path, &error)) return *clip;
  spdlog::warn("Revive: sound '{}' unavailable ({}); the offer is silent", values::kReviveSound,
               path.empty() ? "no such resource" : error);
  return {};
}

// A button that fades as a whole and that the screen shows itself.
vok::entities::Button& AddFadingButton(engine::GameObject& parent, std::string name, const UiBox& box,
                                       const ButtonLook& look, std::string label, float fontSize,
                                       std::function<void()> onClick) {
  auto candy = AddCandyButton(parent, std::move(name), box, look, std::move(onClick));
  AddText(*candy.face, std::move(label), fontSize, engine::Color::White());
  candy.button->gameObject().AddComponent<engine::CanvasGroup>();
  candy.button->CacheComponents();
  candy.button->autocreate = false;
  return *candy.button;
}

void AddRevive(SceneBuilder& builder) {
  using application::screens::Revive;
  auto& revive = builder.AddUi<Revive>(*builder.canvases.screens, "Revive");
  engine::GameObject& root = revive.gameObject();
  root.rect()->size = {engine::RectTransform::kDesignWidth, engine::RectTransform::kDesignHeight};
  engine::SetPanelName(root, "revive");

  Node& rays = AddNode<Node>(root, "Rays", values::kRays, false);
  auto& raysImage = application::screens::AddImage(rays.gameObject(), {1, 1, 1, 1}, 0, "star");
  raysImage.raycastTarget = false;
  rays.CacheComponents();
  revive.decoration1 = &rays;

  Node& ring = AddNode<Node>(root, "Countdown", values::kRing, false);
  auto& ringImage = application::screens::AddImage(ring.gameObject(), {0.86f, 0.40f, 0.04f, 1},
                                                   280);  // under the white percentage
  ringImage.fill = engine::Image::Fill::RADIAL;
  ringImage.raycastTarget = false;
  ring.CacheComponents();
  revive.decoration2 = &ring;
  engine::SetUiName(ring.gameObject(), "revive.countdown");

  revive.texts.decoration = &AddLabel(root, "Decoration", values::kDecorationText, "CONTINUE?", 120);
  revive.texts.decoration->autocreate = false;
  engine::SetUiName(revive.texts.decoration->gameObject(), "revive.title");
  revive.texts.complete = &AddLabel(root, "Complete", values::kCompleteText, "^1%", 150);
  revive.texts.complete->autocreate = false;
  engine::SetUiName(revive.texts.complete->gameObject(), "revive.progress");
  AddLabel(revive.texts.complete->gameObject(), "Words", values::kCompleteWords, "of the level done", 56);
  revive.score = &AddNode<Node>(root, "Score", values::kCompleteText, false);

  revive.buttons.action = &AddFadingButton(root, "Revive.Action", values::kReviveButton, values::kReviveLook,
                                           "REVIVE", 84, [&revive] { revive.OnAction(); });
  revive.buttons.close = &AddFadingButton(root, "Revive.Close", values::kCloseButton, values::kCloseLook,
                                          "No, thanks", 52, [&revive] { revive.OnClose(); });
  engine::SetUiName(revive.buttons.action->gameObject(), "revive.video");
  engine::SetUiName(revive.buttons.close->gameObject(), "revive.close");
  revive.backButton = revive.buttons.close;  // declines, once the decline has come in

  auto& sound = root.AddComponent<engine::AudioSource>();
  sound.SetClip(LoadReviveSound(builder.scene));
  revive.audio.revive = &sound;

  builder.controller.screens.revive = &revive;
}

}  // namespace

void BuildAds(SceneBuilder& builder) {
  AddAdNetwork(builder);
  AddRevive(builder);
}

}  // namespace vok::scene
