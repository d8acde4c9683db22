// Collider: a collision shape on a GameObject, solid or trigger. Without a RigidBody on the
// object or an ancestor it is static and follows its object's transform; with one it moves with
// that body (solid colliders become part of the body's shape).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics_proxy.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // Read before every step and every query: changing them needs no other call.
  Vec3 center{0, 0, 0};  // offset in the object's local space (scaled with it)
  bool isTrigger = false;
  float friction = 0.6f;    // combined with the other side's by averaging
  float bounciness = 0.0f;  // 0..1, combined by averaging

  // The body this collider moves with; null while it is static or out of the world.
  [[nodiscard]] RigidBody* attachedRigidbody() const { return body_; }
  // True while the collider takes part in contacts and queries.
  [[nodiscard]] bool inWorld() const { return mode_ != Mode::OUT; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape with the given (positive) world scale applied. Called when the shape is first
  // needed; UpdateShape is then called whenever scale or ShapeKey() change.
  [[nodiscard]] virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
  virtual void UpdateShape(btCollisionShape& shape, const Vec3& scale) const = 0;
  // Changes whenever the subclass's own parameters (size, radius) change.
  [[nodiscard]] virtual Vec4 ShapeKey() const = 0;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  enum class Mode : std::uint8_t {
    OUT,         // not in the world
    STANDALONE,  // its own Bullet object: a static collider, or any trigger
    IN_BODY,     // a child of its body's compound shape
  };

  // Brings the shape up to date with scale and parameters; true when it changed.
  bool RefreshShape();
  // Standalone only: moves the Bullet object to the transform's pose; true when it moved.
  bool RefreshPose();
  [[nodiscard]] btCollisionShape* shape() const { return shape_.get(); }
  [[nodiscard]] Vec3 WorldScale() const;

  PhysicsWorld* world_ = nullptr;
  std::uint32_t slot_ = 0;
  Mode mode_ = Mode::OUT;
  RigidBody* body_ = nullptr;               // set while IN_BODY, or a trigger that rides a body
  RigidBody* nearestBody_ = nullptr;        // on the object or its nearest ancestor with one
  const GameObject* seenParent_ = nullptr;  // parent when nearestBody_ was looked up
  bool wantsLookup_ = true;

  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // used while STANDALONE
  PhysicsProxy proxy_;

  Vec3 shapeScale_{0, 0, 0};
  Vec4 shapeKey_{0, 0, 0, 0};
  Vec3 posePosition_{0, 0, 0};
  Quat poseRotation_{1, 0, 0, 0};
  Vec3 poseCenter_{0, 0, 0};
  bool trigger_ = false;  // isTrigger as last applied
};

}  // namespace engine
