// Node accessors: the component a value lives on is chosen here once, so the rules above them
// never ask which kind of object they hold.
#include <spdlog/spdlog.h>

#include "core/node_accessors.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/rigid_body.h"
#include "engine/text.h"
#include "engine/trail_renderer.h"

namespace vok {

// A rect holds only x and y, so an interface node's z is taken from its transform.
engine::Vec3 Node_Position::Get(const Node& node) {
  if (auto* rect = node.components.rect) return {rect->anchoredPosition, node.transform().localPosition.z};
  return node.transform().localPosition;
}

// Interface nodes get x and y twice, in the rect and in the transform. The transform write cannot
// be skipped for them, because Get reads their z from there.
void Node_Position::Set(Node& node, const engine::Vec3& position) {
  if (auto* rect = node.components.rect) rect->anchoredPosition = {position.x, position.y};
  node.transform().localPosition = position;
}

// Reads the whole position and writes it back with one axis changed, so rect and transform stay in
// step. On an interface node at (10, 20, 3), SetX 15 stores (15, 20) in the rect and (15, 20, 3)
// in the transform.
void Node_Position::SetX(Node& node, float x) {
  engine::Vec3 p = Get(node);
  p.x = x;
  Set(node, p);
}

void Node_Position::SetY(Node& node, float y) {
  engine::Vec3 p = Get(node);
  p.y = y;
  Set(node, p);
}

void Node_Position::SetZ(Node& node, float z) {
  engine::Vec3 p = Get(node);
  p.z = z;
  Set(node, p);
}

// Unlike position and scale, the angles go through the transform's conversion calls; it also has a
// quaternion, `localRotation`, which Pool resets on new clones.
engine::Vec3 Node_Rotation::Get(const Node& node) {
  return node.transform().localEulerAngles();
}
void Node_Rotation::Set(Node& node, const engine::Vec3& degrees) {
  node.transform().SetLocalEulerAngles(degrees);
}

engine::Vec3 Node_Scale::Get(const Node& node) {
  return node.transform().localScale;
}
// Sets z as well, so a depth scale given earlier through the vector overload is lost.
void Node_Scale::Set(Node& node, float uniform) {
  node.transform().localScale = {uniform, uniform, uniform};
}
void Node_Scale::Set(Node& node, const engine::Vec3& scale) {
  node.transform().localScale = scale;
}
// Negates the current factor, so a second flip restores the first state and a uniform Set with a
// positive value undoes the mirroring.
void Node_Scale::FlipX(Node& node) {
  node.transform().localScale.x *= -1;
}
void Node_Scale::FlipY(Node& node) {
  node.transform().localScale.y *= -1;
}

// A node without a rect reports zero size, and Set leaves it untouched.
engine::Vec2 Node_Size::Get(const Node& node) {
  return node.components.rect ? node.components.rect->size : engine::Vec2{0, 0};
}
void Node_Size::Set(Node& node, float width, float height) {
  if (auto* rect = node.components.rect) rect->size = {width, height};
}

// The first component found decides, in the order image, text, material, camera. With none of them
// the answer is opaque white, which also makes GetFade return 1.
engine::Color Node_Color::GetColor(const Node& node) {
  const NodeComponents& c = node.components;
  if (c.image) return c.image->color;
  if (c.text) return c.text->color;
  if (c.material) return c.material->color;
  if (c.camera) return c.camera->backgroundColor;
  return engine::Color::White();
}

// Writes to image, text and material alike, whereas GetColor reads just the first of them. The
// camera background changes only when the node has none of the three, so a camera node that also
// carries an image keeps its background.
void Node_Color::SetColor(Node& node, const engine::Color& color) {
  const NodeComponents& c = node.components;
  if (c.image) c.image->color = color;
  if (c.text) c.text->color = color;
  if (c.material) c.material->color = color;
  if (c.camera && !c.image && !c.text && !c.material) c.camera->backgroundColor = color;
}

// Parses first and hands over to the other overload, so text that fails to parse leaves every
// component as it was and only logs a warning.
void Node_Color::SetColor(Node& node, std::string_view hex) {
  if (const auto color = engine::ParseHexColor(hex)) {
    SetColor(node, *color);
    return;
  }
  spdlog::warn("Node '{}': colour '{}' is not hexadecimal; colour unchanged", node.gameObject().name, hex);
}

// A canvas group hides the colour's own alpha: with group alpha 0.5 and an image alpha of 1, the
// result is 0.5.
float Node_Color::GetFade(const Node& node) {
  if (auto* group = node.components.canvasGroup) return group->alpha;
  return GetColor(node).a;
}

// With a canvas group the colour itself stays untouched. Otherwise the alpha is replaced in the
// colour that GetColor returns, and the result goes back through SetColor, so its choice of
// components applies here too.
void Node_Color::SetFade(Node& node, float alpha) {
  if (auto* group = node.components.canvasGroup) {
    group->alpha = alpha;
    return;
  }
  engine::Color color = GetColor(node);
  color.a = alpha;
  SetColor(node, color);
}

// Without a rigid body the velocity reads as zero, the same as for a body at rest; the setters and
// forces below then do nothing.
engine::Vec3 Node_Physics::GetVelocity(const Node& node) {
  return node.components.rigidbody ? node.components.rigidbody->velocity() : engine::Vec3{0, 0, 0};
}
void Node_Physics::SetVelocity(Node& node, const engine::Vec3& velocity) {
  if (auto* body = node.components.rigidbody) body->SetVelocity(velocity);
}
engine::Vec3 Node_Physics::GetAngularVelocity(const Node& node) {
  return node.components.rigidbody ? node.components.rigidbody->angularVelocity() : engine::Vec3{0, 0, 0};
}
void Node_Physics::SetAngularVelocity(Node& node, const engine::Vec3& velocity) {
  if (auto* body = node.components.rigidbody) body->SetAngularVelocity(velocity);
}
void Node_Physics::AddForce(Node& node, const engine::Vec3& force) {
  if (auto* body = node.components.rigidbody) body->AddForce(force);
}
void Node_Physics::AddExplosionForce(Node& node, float force, const engine::Vec3& position, float radius) {
  if (auto* body = node.components.rigidbody) body->AddExplosionForce(force, position, radius);
}
void Node_Physics::AddTorque(Node& node, const engine::Vec3& torque) {
  if (auto* body = node.components.rigidbody) body->AddTorque(torque);
}
void Node_Physics::SetGravity(Node& node, bool on) {
  if (auto* body = node.components.rigidbody) body->SetUseGravity(on);
}
void Node_Physics::SetKinematic(Node& node, bool kinematic) {
  if (auto* body = node.components.rigidbody) body->SetKinematic(kinematic);
}
// Stops both movement and spin, as Node::Create(true) does for a node being shown.
void Node_Physics::ResetVelocity(Node& node) {
  SetVelocity(node, {0, 0, 0});
  SetAngularVelocity(node, {0, 0, 0});
}

// A null parent is passed on as a null object, so callers may give one without a test of their
// own.
void Node_Misc::SetParent(Node& node, Node* parent) {
  node.gameObject().SetParent(parent ? &parent->gameObject() : nullptr);
}
void Node_Misc::SetLayer(Node& node, int layer) {
  node.gameObject().layer = layer;
}
// Stores the resource path as text in the image and the material, whichever exist; nothing is
// loaded here.
void Node_Misc::SetTexture(Node& node, std::string_view resourcePath) {
  if (auto* image = node.components.image) image->texture = std::string(resourcePath);
  if (auto* material = node.components.material) material->texture = std::string(resourcePath);
}

void Node_Trail::Enable(Node& node, bool clear) {
  if (auto* trail = node.components.trailRenderer) {
    // Clearing comes before emission starts, so the trail does not continue from the points of its
    // last use.
    if (clear) trail->Clear();
    trail->emitting = true;
  }
}
// Stops new points only; call Clear to remove what is already drawn.
void Node_Trail::Disable(Node& node) {
  if (auto* trail = node.components.trailRenderer) trail->emitting = false;
}
void Node_Trail::Clear(Node& node) {
  if (auto* trail = node.components.trailRenderer) trail->Clear();
}

// Progress is the image's fill amount. A node without an image reads 0, just like an empty bar.
float Node_Progress::Get(const Node& node) {
  return node.components.image ? node.components.image->fillAmount : 0;
}
// The value is stored as given, so callers keep it in range.
void Node_Progress::Set(Node& node, float fill) {
  if (auto* image = node.components.image) image->fillAmount = fill;
}

// 0 stands for a node without a camera.
float Node_Camera::GetFieldOfView(const Node& node) {
  return node.components.camera ? node.components.camera->fieldOfView : 0;
}
void Node_Camera::SetFieldOfView(Node& node, float degrees) {
  if (auto* camera = node.components.camera) camera->fieldOfView = degrees;
}

}  // namespace vok
