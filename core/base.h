// Base: the bottom of every node's class chain, holding the engine components of its object,
// looked up once when the object is created. Any of them may be absent (null).
#pragma once

#include "engine/component.h"

namespace engine {
class Camera;
class RectTransform;
class Image;
class MeshRenderer;
class CanvasGroup;
class TrailRenderer;
class Text;
class RigidBody;
class PointerTarget;
struct Material;
}  // namespace engine

namespace vok {

struct NodeComponents {
  engine::Camera* camera = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::Image* image = nullptr;  // interface image, also the sprite of a world picture
  engine::MeshRenderer* meshRenderer = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::TrailRenderer* trailRenderer = nullptr;
  engine::Text* text = nullptr;
  engine::RigidBody* rigidbody = nullptr;
  engine::Material* material = nullptr;  // the mesh renderer's first material
  engine::PointerTarget* button = nullptr;
};

class Base : public engine::Behaviour {
 public:
  [[nodiscard]] virtual NodeComponents GetComponents() const { return components; }
  // Looks the components up again (after a builder added some to a live object).
  void CacheComponents();

  NodeComponents components;
};

}  // namespace vok
