// BuildCore: the application's own objects: the environment that fans the states out (with
// its two full-screen overlays) and the counter with its gem and level-progress displays.
#include "scene/scene_builder.h"

#include <spdlog/spdlog.h>

#include "core/text_node.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/image.h"
#include "engine/text.h"
#include "gameplay/counter.h"
#include "gameplay/display_level_progress.h"
#include "gameplay/environment.h"

namespace vok::scene {

namespace {

using application::entities::Counter;
using application::entities::DisplayLevelProgress;
using application::entities::Environment;

// A full-screen picture that never takes the pointer: overlays only tint what lies below.
Node& AddOverlay(SceneBuilder& builder, engine::GameObject& canvas, std::string name, engine::Color color) {
  // The parent canvas takes ownership of the new object through AddUi, so the reference returned
  // here is valid only while that object stays in the canvas.
  Node& node = builder.AddUi<Node>(canvas, std::move(name));
  node.gameObject().rect()->size = {engine::RectTransform::kDesignWidth,
                                    engine::RectTransform::kDesignHeight};
  auto& image = node.gameObject().AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = false;
  // AddUi attached the Node before the Image existed, so the caching has to come after the Image
  // is added.
  node.CacheComponents();
  return node;
}

// Builds a text label under `parent`, which owns it. Position and size are left to the caller, as
// AddCounter does for the level labels.
vok::entities::Text& AddLabel(SceneBuilder& builder, engine::GameObject& parent, std::string name,
                              std::string parameter, float fontSize) {
  auto& label = builder.AddUi<vok::entities::Text>(parent, std::move(name));
  auto& text = label.gameObject().AddComponent<engine::Text>();
  text.fontSize = fontSize;
  label.CacheComponents();
  label.parameter = std::move(parameter);
  label.autocreate = true;
  return label;
}

void AddEnvironment(SceneBuilder& builder) {
  // Add puts the object into the scene at once, so Environment's creation step runs before the
  // fields below are filled and cannot rely on them.
  auto& environment = builder.Add<Environment>("Environment");
  environment.autocreate = true;
  environment.parent = &builder.AddChild<Node>(environment.gameObject(), "Track");
  environment.parent->autocreate = true;
  // Both overlays start with alpha 0 and so tint nothing yet. Background lies on the screens
  // canvas, above the world; Foreground lies on the popups canvas, so it can cover the screens
  // too.
  environment.background = &AddOverlay(builder, *builder.canvases.screens, "Background", {0, 0, 0, 0});
  environment.foreground = &AddOverlay(builder, *builder.canvases.popups, "Foreground", {1, 1, 1, 0});
  builder.controller.environment = &environment;
}

void AddCounter(SceneBuilder& builder) {
  auto& counter = builder.Add<Counter>("Counter");
  counter.autocreate = true;

  Node& currency = builder.AddUi<Node>(*builder.canvases.screens, "Currency");
  // With anchor and pivot both at the top right, the offset is the margin to the canvas edges: on
  // a 1080 x 1920 canvas the box spans x 780 to 1040 and y 1790 to 1880.
  currency.gameObject().rect()->anchor = {1, 1};
  currency.gameObject().rect()->pivot = {1, 1};
  currency.gameObject().rect()->anchoredPosition = {-40, -40};
  currency.gameObject().rect()->size = {260, 90};
  counter.currency = &currency;
  counter.texts.currency = &AddLabel(builder, currency.gameObject(), "Value", "^1", 64);

  auto& progress = builder.AddUi<DisplayLevelProgress>(*builder.canvases.screens, "LevelProgress");
  progress.gameObject().rect()->anchor = {0.5f, 1};
  progress.gameObject().rect()->anchoredPosition = {0, -200};
  // The length comes from the component's own barLength, here and for the bar and the end labels,
  // so a change there keeps them aligned.
  progress.gameObject().rect()->size = {progress.barLength, 40};
  Node& bar = builder.AddUi<Node>(progress.gameObject(), "Bar");
  bar.gameObject().rect()->size = {progress.barLength, 24};
  auto& fill = bar.gameObject().AddComponent<engine::Image>();
  fill.fill = engine::Image::Fill::HORIZONTAL;
  // The bar starts empty; a horizontal fill grows along its width as the amount rises.
  fill.fillAmount = 0;
  fill.raycastTarget = false;
  bar.CacheComponents();
  bar.autocreate = true;
  progress.progress = &bar;
  progress.decoration = &builder.AddUi<Node>(progress.gameObject(), "Marker");
  progress.decoration->autocreate = true;
  progress.begin.text = &AddLabel(builder, progress.gameObject(), "Begin", "^1", 60);
  progress.end.text = &AddLabel(builder, progress.gameObject(), "End", "^1", 60);
  // Half the bar plus 60 units to each side: a barLength of 600 would give -360 and 360.
  progress.begin.text->gameObject().rect()->anchoredPosition = {-progress.barLength / 2 - 60, 0};
  progress.end.text->gameObject().rect()->anchoredPosition = {progress.barLength / 2 + 60, 0};
  counter.displayLevelProgress = &progress;

  // A non-owning pointer: Add moved the object into the scene, which keeps it.
  builder.controller.counter = &counter;
}

}  // namespace

// The result may be null, so callers must check it before use. Otherwise the source belongs to
// `object`.
engine::AudioSource* AddSound(SceneBuilder& builder, engine::GameObject& object, std::string_view file,
                              std::string_view silence) {
  const std::string path = builder.options.contentRoot + "/" + std::string(file);
  std::string error;
  const auto clip = engine::AudioClip::FromFile(path, &error);
  // Checked before AddComponent, so a failed load leaves `object` without an empty source and the
  // build goes on.
  if (!clip) {
    spdlog::warn("Sound {} not loaded ({}); {}", path, error, silence);
    return nullptr;
  }
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetClip(*clip);
  return &source;
}

void BuildCore(SceneBuilder& builder) {
  // Going first makes Background an earlier child of the screens canvas than Currency and
  // LevelProgress.
  AddEnvironment(builder);
  AddCounter(builder);
}

}  // namespace vok::scene
