// Environment's look: the colour skin of each track, the sky and the steering-node tint. The
// skin is drawn again for every attempt and never stored.
#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/math.h"
#include "core/node_accessors.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/tween/tween_manager.h"
#include "gameplay/camera_controller.h"
#include "gameplay/color_skin.h"
#include "gameplay/control.h"
#include "gameplay/environment.h"

namespace vok::application::entities {

namespace {

// UpdateColor draws a random hue for the background and another for the elements, then either
// fades the camera and steering node to them or, without animation, sets them at once. The
// background and element getters convert the stored schemes from HSV on every call, so they follow
// the latest UpdateColor. The skin is a separate choice: UpdateSkinIndex draws an index into
// settings.skins and GetColorSkin looks it up, with a fixed fallback when the list is empty.
constexpr float kColorSeconds = 5;
constexpr float kMenuElementHue = 0.9f;

// Grey friends and dark striped enemies: readable until a scene gives skins.
const Environment::ColorSkin kFallbackSkin{
    {0.85f, 0.85f, 0.85f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.15f, 0.15f, 0.15f, 1}};

}  // namespace

int Environment::GetColorSkinIndex() const {
  return misc::ClampSkinIndex(index.colorSkinIndex, static_cast<int>(settings.skins.size()));
}

const Environment::ColorSkin& Environment::GetColorSkin() const {
  // Returning here keeps the subscript below from running on an empty list. The static flag is
  // shared by all environments, so the error is logged once per run and not at every lookup.
  if (settings.skins.empty()) {
    static bool warned = false;
    if (!warned)
      spdlog::error("Environment: the scene gives no colour skin; using grey friends and dark enemies");
    warned = true;
    return kFallbackSkin;
  }
  return settings.skins[static_cast<std::size_t>(GetColorSkinIndex())];
}

void Environment::UpdateSkinIndex() {
  // With no skins, size - 1 would be -1; the max keeps the range at 0 to 0.
  index.colorSkinIndex = Math::Random(0, std::max(static_cast<int>(settings.skins.size()) - 1, 0));
}

engine::Color Environment::GetBackgroundColor() const {
  return misc::HsvToRgb(schemeBackground.hue, schemeBackground.saturation, schemeBackground.value);
}

engine::Color Environment::GetColor() const {
  return misc::HsvToRgb(schemeElements.hue, schemeElements.saturation, schemeElements.value);
}

engine::Color Environment::GetColor(float hue) const {
  return misc::HsvToRgb(hue, schemeElements.saturation, schemeElements.value);
}

void Environment::UpdateColor(bool animation) {
  schemeBackground = {Math::Random(0.0f, 1.0f), 0.2f, 0.7f};
  schemeElements = {Math::Random(0.0f, 1.0f), 0.7f, 0.6f};

  // Controller, camera node, camera and steering node may each be null; the schemes above are
  // redrawn regardless, and only the missing target is skipped.
  MainCamera* cameraNode = controller ? controller->cameras.main : nullptr;
  engine::Camera* camera = cameraNode ? cameraNode->components.camera : nullptr;
  Node* steering = controller ? controller->control : nullptr;

  if (animation) {
    engine::Scene* scene = gameObject().scene();
    engine::TweenManager* tweens = scene ? scene->context().tweens : nullptr;
    if (camera && tweens) {
      // Both lambdas hold the raw camera pointer, so the camera must outlive the tween or the
      // tween must be stopped first. The target colour is worked out now, from the scheme just
      // drawn.
      cameraNode->GetSequence().Append(tweens->To([camera] { return camera->backgroundColor; },
                                                  [camera](engine::Color c) { camera->backgroundColor = c; },
                                                  GetBackgroundColor(), kColorSeconds));
      cameraNode->Sequence({cameraNode->Name("animation.color")});
    }
    if (steering) {
      const engine::Color c = GetColor();
      steering->Sequence({steering->Color(kColorSeconds, c.r, c.g, c.b, 0)});
    }
    return;
  }

  // Running tweens are stopped before the colours are set; a fade still in progress would
  // otherwise overwrite them on its next step.
  if (cameraNode) cameraNode->StopTweens(false);
  if (steering) steering->StopTweens(false);
  // Replaces the element hue drawn above with the fixed one, while the background keeps its random
  // hue.
  schemeElements = {kMenuElementHue, 0.7f, 0.6f};
  if (camera) camera->backgroundColor = GetBackgroundColor();
  if (steering) {
    engine::Color c = GetColor();
    c.a = 0;
    Node_Color::SetColor(*steering, c);
  }
}

}  // namespace vok::application::entities
