// Component: a piece of data or behaviour attached to one GameObject, owned by it.
// Behaviour: a component with the hooks the main loop and the physics world call.
#pragma once

#include <cstdint>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The owner; valid for the component's whole life once added to an object.
  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

class Behaviour : public Component {
 public:
  // Once, when the object joins a scene (active or not).
  virtual void Awake() {}
  // Once, before the first frame in which the object is active in the hierarchy.
  virtual void Start() {}
  // Each time the object becomes active / inactive in the hierarchy (also during Awake time).
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Per frame, after the physics steps of the frame; LateUpdate runs after tweens.
  virtual void Update() {}
  virtual void LateUpdate() {}
  // Per physics step of Time::fixedDeltaTime, before Bullet steps.
  virtual void FixedUpdate() {}
  // Once per contact start, after the physics step, for solid and trigger contacts.
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) {}

  bool enabled = true;

 private:
  friend class GameObject;
  friend class Scene;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace engine
