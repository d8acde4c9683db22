// PhysicsWorld: the one Bullet world of a running game. Colliders and bodies join it by
// themselves (through the scene's Context); the main loop steps it and has contacts delivered.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/layer_mask.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSphereShape;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class GameObject;
class RigidBody;

class PhysicsWorld {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // Colliders and bodies still alive are taken out of the world and keep working as detached.
  ~PhysicsWorld();

  [[nodiscard]] Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);

  // The collision matrix: every pair of layers collides until turned off. Symmetric. Layers are
  // read from GameObject::layer before every step and every query, so an object that changes
  // layer needs no other call.
  void SetLayerCollision(int a, int b, bool collide);
  [[nodiscard]] bool GetLayerCollision(int a, int b) const;

  // One Bullet step of exactly dt seconds (dt <= 0 does nothing). Static colliders and kinematic
  // bodies first take their objects' poses, dynamic bodies moved by hand are placed; afterwards
  // dynamic bodies write their poses to their objects. Contact starts are queued, not delivered.
  void Step(float dt);
  // Delivers the queued contact starts: OnCollisionEnter for solid pairs, OnTriggerEnter when one
  // side is a trigger, to the behaviours of each collider's object and of its body's object. A pair
  // whose collider has since left the world, or whose layers no longer collide, is skipped;
  // handlers may deactivate objects, disable colliders or change layers.
  void DispatchContacts();

  // Colliders in the world whose shapes overlap the sphere and whose own object's layer is in
  // `layers`. Triggers count unless excluded. Fills `out` (cleared first) and returns its size.
  std::size_t OverlapSphere(const Vec3& centre, float radius, LayerMask layers, std::vector<Collider*>& out,
                            bool includeTriggers = true);
  [[nodiscard]] std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                                     LayerMask layers = kAllLayers);
  // The nearest collider the ray meets within maxDistance; triggers are not hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               LayerMask layers = kAllLayers);

  // Diagnostics for tests and benchmarks.
  [[nodiscard]] std::size_t objectCount() const;
  [[nodiscard]] std::size_t touchingPairs() const { return tracker_.touchingPairs(); }

 private:
  friend class Collider;
  friend class RigidBody;
  friend class PairFilter;

  // Bookkeeping the components call.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void Leave(Collider& collider);
  void Leave(RigidBody& body);
  void Join(Collider& collider);
  void Join(RigidBody& body);
  // The colliders of the body's object and its descendants look for their body again.
  static void LookUpBodiesBelow(GameObject& object);
  void RemoveFromBullet(btRigidBody& body);
  void AddToBullet(btRigidBody& body);
  void Refresh(btCollisionObject& object);
  void UpdateBounds(btCollisionObject& object);

  // Brings Bullet up to date with the scene: membership, attachment, layers, shapes and poses.
  void Sync();
  void SyncCollider(Collider& collider);
  void CollectContacts();
  [[nodiscard]] Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  [[nodiscard]] bool IsLive(std::uint32_t slot, const Collider* collider) const;
  void Deliver(const ContactTracker::Touch& touch);
  [[nodiscard]] float stepLength() const { return stepLength_; }

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSphereShape> querySphere_;
  std::unique_ptr<btCollisionObject> queryObject_;

  Vec3 gravity_{0, -9.81f, 0};
  std::array<LayerMask, kLayerCount> matrix_{};
  bool refreshAll_ = false;
  float stepLength_ = 0.02f;  // drag is converted for this step length

  std::vector<Collider*> colliders_;  // by slot; null slots are free
  std::vector<std::uint32_t> freeSlots_;
  std::vector<RigidBody*> bodies_;

  ContactTracker tracker_;
  std::vector<ContactTracker::Touch> pending_;
  std::vector<ContactTracker::Touch> delivering_;
};

}  // namespace engine
