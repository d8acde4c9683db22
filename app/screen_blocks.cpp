// ScreenBlocks. A block counts as seen when the middle of its drawn box is on the screen: a
// player reads a block by its body, and a corner peeking in at the edge tells little.
#include "app/screen_blocks.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
#include "gameplay/camera_controller.h"

namespace vok::app {

// Gives the world-aligned floor rectangle around a box that may be turned. Without a collider, or
// with one that is neither box nor sphere, it measures a unit cube under the object's scale.
Footprint FootprintOf(const engine::GameObject& object, const engine::Collider* collider) {
  const engine::Transform& t = collider ? collider->gameObject().transform() : object.transform();
  const engine::Vec3 scale = glm::abs(t.lossyScale());
  engine::Vec3 half = scale * 0.5f;
  engine::Vec3 centre = t.position();
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
    half = glm::abs(box->size) * scale * 0.5f;
    centre += t.rotation() * (box->center * scale);
  } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
    // The largest axis of the scale sets the radius: 0.5 under a scale of (1, 2, 1) gives 1.
    half = engine::Vec3(std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z}));
    centre += t.rotation() * (sphere->center * scale);
  }
  // Column k is the world direction of local axis k, so summing the absolute parts gives the reach
  // along x and z. A unit cube turned 45 degrees about y reaches 0.707 each way, not 0.5.
  const glm::mat3 m = glm::mat3_cast(t.rotation());
  float hx = 0, hz = 0;
  for (int k = 0; k < 3; ++k) {
    hx += std::abs(m[k].x) * half[k];
    hz += std::abs(m[k].z) * half[k];
  }
  return {centre.x - hx, centre.x + hx, centre.z - hz, centre.z + hz};
}

void ForEachBlockOnScreen(const std::function<void(const ScreenBlock&)>& f) {
  const application::Controller* c = application::Controller::Instance;
  const application::entities::MainCamera* camera = c ? c->cameras.main : nullptr;
  const engine::Scene* scene = camera ? camera->gameObject().scene() : nullptr;
  const engine::Input* input = scene ? scene->context().input : nullptr;
  // If any link from controller to input is missing, f is never called.
  if (!input) return;
  const engine::Vec2 size = input->screenSize;
  const float fogEnd = camera->camera ? camera->camera->fogEnd : 0;
  ForEachLiveBlock([&](const application::entities::Element& e) {
    const auto* renderer = e.gameObject().GetComponentInChildren<engine::MeshRenderer>();
    // The check for empty materials also guards the front() call below.
    if (!renderer || !renderer->enabled || renderer->materials.empty()) return;
    // Passing no collider measures the drawn object, not its collision shape.
    const Footprint b = FootprintOf(renderer->gameObject(), nullptr);
    const engine::Vec3 middle{(b.minX + b.maxX) * 0.5f, renderer->transform().position().y,
                              (b.minZ + b.maxZ) * 0.5f};
    const engine::Vec3 screen = camera->ConvertToSceen(middle);
    // Depth must be positive, since a point behind the camera can still project inside the
    // screen's bounds. A fogEnd of 0 or less sets no far limit.
    const bool onScreen = screen.z > 0 && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 &&
                          screen.y <= size.y && (fogEnd <= 0 || screen.z < fogEnd);
    if (!onScreen) return;
    const bool striped = renderer->materials.front().pattern == engine::Material::Pattern::STRIPES;
    f({&e, renderer, b, striped});
  });
}

}  // namespace vok::app
