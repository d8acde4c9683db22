// Entity: controller lookup, beat subscription and the colour and layer rules.
#include "core/entity.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"

namespace vok::application::entities {

// Ties an entity's controller pointer and beat subscription to its life cycle: creation and start
// both look the controller up, and only start subscribes. Unsubscribe can run twice for one
// entity, from OnDestroy and again from the destructor, so it has to accept one that already left.
void Entity::OnStart() {
  Node::OnStart();
  controller = Controller::Instance;
  BeatListeners::Subscribe(this);
}

void Entity::OnCreate() {
  Node::OnCreate();
  controller = Controller::Instance;
}

Entity::~Entity() {
  BeatListeners::Unsubscribe(this);
}

void Entity::OnDestroy() {
  Node::OnDestroy();
  BeatListeners::Unsubscribe(this);
}

void Entity::UpdateColor(const engine::Color& color) {
  Node_Color::SetColor(*this, color);
  for (const auto& child : gameObject().children()) {
    // Children without a Node component keep their colours, even if they have a mesh renderer.
    if (!child->GetComponent<Node>()) continue;
    if (auto* renderer = child->GetComponent<engine::MeshRenderer>())
      for (auto& material : renderer->materials) material.color = color;
  }
}

void Entity::UpdateColor(std::string_view hex) {
  if (const auto color = engine::ParseHexColor(hex)) {
    UpdateColor(*color);
    return;
  }
  spdlog::warn("Entity '{}': colour '{}' is not hexadecimal; colour unchanged", gameObject().name, hex);
}

// Grandchildren keep their own layer, as the walk goes one level down.
void Entity::UpdateLayer(int layer) {
  gameObject().layer = layer;
  for (const auto& child : gameObject().children()) child->layer = layer;
}

}  // namespace vok::application::entities
