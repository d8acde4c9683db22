// Element: colour roles, pose bookkeeping and the leaving-the-scene rule shared by every track
// object.
#include "gameplay/element.h"

#include "core/beat.h"
#include "core/controller.h"
#include "core/math.h"
#include "core/node_accessors.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "gameplay/camera_controller.h"
#include "gameplay/element_rules.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"

namespace vok::application::entities {

namespace {

using State = Controller::State;

// Carries a track object through its visits to the scene: the pose found at start is stored, each
// show restores a neutral resting state, a level node then sets the role, and a per-frame check
// sends the object back once it has left. The layer is the hub of the role, since setting it also
// picks the pattern and decides whether the body is kinematic. The rules read the controller
// through small helpers that return fallback values when it is missing.
void SetPattern(engine::GameObject& object, engine::Material::Pattern pattern) {
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
    for (auto& material : renderer->materials) material.pattern = pattern;
}

}  // namespace

void Element::OnStart() {
  Entity::OnStart();
  const engine::Transform& t = transform();
  // Reset() writes these three back on every show, so the scaling or turning of one use does not
  // carry into the next.
  orgPosition = t.localPosition;
  orgRotation = t.localRotation;
  orgScale = t.localScale;
  if (!gameObject().children().empty())
    collider = gameObject().children().front()->GetComponent<engine::Collider>();
  if (collider) collider->enabled = false;
  beat = false;
}

void Element::OnCreate() {
  Entity::OnCreate();
  // Hidden entities leave the beat hub; a reused clone must join it again.
  BeatListeners::Subscribe(this);
  Reset();
}

void Element::OnDestroy() {
  Entity::OnDestroy();
  beat = false;
}

void Element::Reset() {
  if (collider) collider->enabled = false;
  engine::Transform& t = transform();
  // With no parent, the local scale and rotation set below are also the world ones.
  gameObject().SetParent(nullptr);
  t.localScale = orgScale;
  t.localPosition = orgPosition;
  t.localRotation = orgRotation;
  t.SetPosition({0, 0, 0});
  if (auto* body = components.rigidbody) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
  beat = false;
  // Tweens stop before the neutral colour is set, so a colour tween still running cannot paint
  // over it.
  StopTweens(true);
  UpdateColor(kNeutralColor);
  // The pattern is cleared directly, not through UpdateLayer(), so this step leaves the layer
  // alone until a role is applied.
  SetPattern(gameObject(), engine::Material::Pattern::NONE);
  for (const auto& child : gameObject().children()) SetPattern(*child, engine::Material::Pattern::NONE);
}

void Element::ApplyRole(bool enemy) {
  // The layer is set even without an environment or skins; only the colour depends on them, as
  // GetColorSkin() needs at least one skin.
  UpdateLayer(enemy ? kEnemyLayer : kFriendLayer);
  const Environment* environment = controller ? controller->environment : nullptr;
  if (environment && !environment->settings.skins.empty()) {
    const Environment::ColorSkin& skin = environment->GetColorSkin();
    UpdateColor(enemy ? skin.enemy : skin.ball);
  }
}

void Element::UpdateLayer(int layer) {
  Entity::UpdateLayer(layer);
  // Enemies carry a pattern as well as a darker colour, so colour-blind players can tell them.
  const auto pattern =
      layer == kEnemyLayer ? engine::Material::Pattern::STRIPES : engine::Material::Pattern::NONE;
  SetPattern(gameObject(), pattern);
  for (const auto& child : gameObject().children()) SetPattern(*child, pattern);
  // FitBodyToLayer() reads the layer from the game object, not from the argument, so the base call
  // has to come first.
  FitBodyToLayer();
}

// Only friends may be shoved: an enemy that a pushed friend or a pulsing neighbour could move
// would close the gaps the parts leave for the ball.
void Element::FitBodyToLayer() {
  if (auto* body = components.rigidbody) body->SetKinematic(gameObject().layer == kEnemyLayer);
}

void Element::UpdateData(const level::LineNode& fromNode) {
  node = fromNode;
  switch (node.decorationType) {
    case 0:
      ApplyRole(false);
      break;
    case 1:
      ApplyRole(true);
      break;
    case 2:
      ApplyRole(Math::Random(0, 100) < 50);
      break;
    default:
      break;  // keeps the neutral colour and the previous layer
  }
  // Roles 0 to 2 have already done this through UpdateLayer(); the call is for other roles, whose
  // body must still match the layer they keep.
  FitBodyToLayer();
}

void Element::SetScale(const engine::Vec3& scale) {
  transform().localScale = scale;
  UpdateMass();
}

void Element::UpdateMass() {
  auto* body = components.rigidbody;
  if (!body) return;
  const engine::Vec3 s = transform().localScale;
  // Mass 1 at scale (2, 3, 1) becomes 3, and a second call at that scale makes it 9. Depth is
  // ignored, and a larger side below 1 leaves the mass alone.
  const float m = std::max(s.x, s.y);
  if (m >= 1) body->SetMass(body->mass() * m);
}

bool Element::StateIs(int state) const {
  return controller && static_cast<int>(controller->state) == state;
}

bool Element::InPlay() const {
  return StateIs(static_cast<int>(State::GAME)) || StateIs(static_cast<int>(State::MENU)) ||
         StateIs(static_cast<int>(State::PREPARE));
}

engine::Vec3 Element::CameraPosition() const {
  if (!controller || !controller->cameras.main) return {0, 0, 0};
  return controller->cameras.main->transform().position();
}

float Element::Distance() const {
  return controller && controller->generator ? controller->generator->distance : 0;
}

bool Element::LeavesScene() const {
  if (StateIs(static_cast<int>(State::MENU))) return false;
  // With the camera at z = 20, an element has left once its z is below 16.
  return ElementHasLeft(transform().position(), CameraPosition());
}

void Element::LateUpdate() {
  if (states.create && LeavesScene()) Destroy(true);
}

}  // namespace vok::application::entities
