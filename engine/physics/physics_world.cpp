// PhysicsWorld: Bullet set-up, membership, the sync of scene state into Bullet before each step
// and the pose write-back after it. Contacts are in physics_contacts.cpp, queries in
// physics_queries.cpp.
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/rigid_body_motion.h"

namespace engine {

using physics_detail::ProxyOf;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

bool ValidLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}

// Bullet keeps ready 4096 contact manifolds and pair algorithms, about 4 MiB written at start;
// a long run of play meets under 150 at once. Past the pools Bullet takes more from the heap.
btDefaultCollisionConstructionInfo Pools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

// Both sides' materials count alike: averaging, rather than Bullet's product, keeps a
// frictionless ball frictionless on any floor and a bouncy one bouncy.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

// Decides which broadphase pairs Bullet looks at: layers that collide, and only pairs that can
// report something (a static collider never meets another static one).
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;  // two parts of one body
    if (!world_.GetLayerCollision(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->hasBody || b->hasBody;
    return a->dynamic || b->dynamic;
  }

 private:
  const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(Pools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      filter_(std::make_unique<PairFilter>(*this)),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
  matrix_.fill(kAllLayers);
  world_->setGravity(ToBt(gravity_));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static colliders only change when their objects move, which Sync tracks.
  world_->setForceUpdateAllAabbs(false);
  gCalculateCombinedFrictionCallback = AverageFriction;
  gCalculateCombinedRestitutionCallback = AverageRestitution;
  queryObject_->setCollisionShape(querySphere_.get());
}

PhysicsWorld::~PhysicsWorld() {
  for (RigidBody* body : bodies_) {
    Leave(*body);
    body->world_ = nullptr;
  }
  for (Collider* collider : colliders_) {
    if (!collider) continue;
    Leave(*collider);
    collider->world_ = nullptr;
  }
  world_.reset();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  for (RigidBody* body : bodies_) body->ApplyGravity();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    spdlog::warn("physics: layer pair ({}, {}) is outside 0..31; collision matrix unchanged", a, b);
    return;
  }
  if (GetLayerCollision(a, b) == collide) return;
  if (collide) {
    matrix_[a] |= LayerBit(b);
    matrix_[b] |= LayerBit(a);
  } else {
    matrix_[a] &= ~LayerBit(b);
    matrix_[b] &= ~LayerBit(a);
  }
  refreshAll_ = true;  // pairs Bullet already holds were admitted under the old matrix
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return true;
  return (matrix_[a] & LayerBit(b)) != 0;
}

std::size_t PhysicsWorld::objectCount() const {
  return static_cast<std::size_t>(world_->getNumCollisionObjects());
}

// ---- membership -------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (freeSlots_.empty()) {
    collider.slot_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
  } else {
    collider.slot_ = freeSlots_.back();
    freeSlots_.pop_back();
    colliders_[collider.slot_] = &collider;
  }
}

void PhysicsWorld::Unregister(Collider& collider) {
  Leave(collider);
  colliders_[collider.slot_] = nullptr;
  freeSlots_.push_back(collider.slot_);
  collider.world_ = nullptr;
}

void PhysicsWorld::Register(RigidBody& body) {
  bodies_.push_back(&body);
  body.ApplyDamping();
  body.ApplyGravity();
  LookUpBodiesBelow(body.gameObject());
}

void PhysicsWorld::LookUpBodiesBelow(GameObject& object) {
  for (const auto& component : object.components())
    if (auto* collider = dynamic_cast<Collider*>(component.get())) collider->wantsLookup_ = true;
  for (const auto& child : object.children()) LookUpBodiesBelow(*child);
}

void PhysicsWorld::Unregister(RigidBody& body) {
  Leave(body);
  std::erase(bodies_, &body);
  for (Collider* collider : colliders_)
    if (collider && collider->nearestBody_ == &body) {
      collider->nearestBody_ = nullptr;
      collider->wantsLookup_ = true;
    }
  body.world_ = nullptr;
}

void PhysicsWorld::RemoveFromBullet(btRigidBody& body) {
  world_->removeRigidBody(&body);
}
void PhysicsWorld::AddToBullet(btRigidBody& body) {
  world_->addRigidBody(&body, -1, -1);
}

void PhysicsWorld::Refresh(btCollisionObject& object) {
  if (object.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::UpdateBounds(btCollisionObject& object) {
  if (object.getBroadphaseHandle()) world_->updateSingleAabb(&object);
}

void PhysicsWorld::Join(RigidBody& body) {
  if (body.inWorld_) return;
  const Transform& t = body.transform();
  body.seenPosition_ = t.position();
  body.seenRotation_ = t.rotation();
  const btTransform pose = ToBt(body.seenPosition_, body.seenRotation_);
  body.body_->setWorldTransform(pose);
  body.body_->setInterpolationWorldTransform(pose);
  body.motion_->pose = pose;
  body.proxy_.layer = body.gameObject().layer;
  body.ApplyDamping();
  body.ApplyActivation();
  AddToBullet(*body.body_);
  body.inWorld_ = true;
  body.ApplyGravity();
  body.shapeDirty_ = true;
  LookUpBodiesBelow(body.gameObject());  // its colliders join it in this sync
}

void PhysicsWorld::Leave(RigidBody& body) {
  if (!body.inWorld_) return;
  RemoveFromBullet(*body.body_);
  body.body_->clearForces();  // nothing pushed before leaving acts after coming back
  body.inWorld_ = false;
  // Its colliders leave with it (they are part of its shape).
  // (Triggers riding it are on its object or below: they leave with their own objects, or
  // notice at the next sync that their body is out.)
  while (!body.colliders_.empty()) Leave(*body.colliders_.back());
}

void PhysicsWorld::Join(Collider& collider) {
  RigidBody* body = collider.nearestBody_;
  collider.trigger_ = collider.isTrigger;
  if (body && !collider.isTrigger) {
    body->colliders_.push_back(&collider);
    body->shapeDirty_ = true;
    collider.body_ = body;
    collider.mode_ = Collider::Mode::IN_BODY;
    return;
  }
  collider.RefreshShape();
  btCollisionObject& object = *collider.object_;
  object.setCollisionShape(collider.shape());
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // A static collider never wakes what rests on it; one riding a body moves every step.
  object.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object.setFriction(collider.friction);
  object.setRestitution(collider.bounciness);
  PhysicsProxy& proxy = collider.proxy_;
  proxy.body = body;
  proxy.layer = collider.gameObject().layer;
  proxy.trigger = collider.isTrigger;
  proxy.hasBody = body != nullptr;
  proxy.dynamic = false;
  collider.posePosition_ = Vec3(std::numeric_limits<float>::quiet_NaN());  // forces the pose in
  collider.RefreshPose();
  world_->addCollisionObject(&object, -1, -1);
  collider.body_ = body;
  collider.mode_ = Collider::Mode::STANDALONE;
}

void PhysicsWorld::Leave(Collider& collider) {
  if (collider.mode_ == Collider::Mode::OUT) return;
  if (collider.mode_ == Collider::Mode::STANDALONE) {
    world_->removeCollisionObject(collider.object_.get());
  } else if (RigidBody* body = collider.body_) {
    // Drop the part now, not at the next sync: the collider (and its shape) may be going away.
    auto& parts = body->colliders_;
    const auto it = std::find(parts.begin(), parts.end(), &collider);
    if (it != parts.end()) {
      const int index = static_cast<int>(it - parts.begin());
      if (body->body_->getCollisionShape() == collider.shape()) {
        body->body_->setCollisionShape(body->compound_.get());  // its only part: empty for now
        parts.erase(it);
      } else if (index < body->compound_->getNumChildShapes()) {
        body->compound_->removeChildShapeByIndex(index);  // moves the last part into `index`
        *it = parts.back();
        parts.pop_back();
      } else {
        parts.erase(it);  // not in the compound yet
      }
      body->shapeDirty_ = true;
      Refresh(*body->body_);  // contact points may name the old part numbers
    }
  }
  collider.mode_ = Collider::Mode::OUT;
  collider.body_ = nullptr;
  collider.wantsLookup_ = true;
  tracker_.Forget(collider.slot_);
  const std::uint32_t slot = collider.slot_;
  std::erase_if(pending_, [slot](const ContactTracker::Touch& t) { return t.a == slot || t.b == slot; });
}

// ---- sync -------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
  if (refreshAll_) {
    refreshAll_ = false;
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) Refresh(*objects[i]);
  }
  for (RigidBody* body : bodies_) {
    GameObject& object = body->gameObject();
    if (!body->enabled || !object.activeInHierarchy()) {
      Leave(*body);
      continue;
    }
    Join(*body);
    if (body->proxy_.layer != object.layer) {
      body->proxy_.layer = object.layer;
      Refresh(*body->body_);
    }
  }
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]) SyncCollider(*colliders_[i]);
  for (RigidBody* body : bodies_) {
    if (!body->inWorld_) continue;
    body->RefreshChildren();
    body->PullPose();
  }
}

void PhysicsWorld::SyncCollider(Collider& collider) {
  GameObject& object = collider.gameObject();
  if (!collider.enabled || !object.activeInHierarchy()) {
    Leave(collider);
    return;
  }
  if (collider.wantsLookup_ || object.parent() != collider.seenParent_) {
    collider.nearestBody_ = nullptr;
    for (GameObject* o = &object; o && !collider.nearestBody_; o = o->parent())
      collider.nearestBody_ = o->GetComponent<RigidBody>();
    collider.seenParent_ = object.parent();
    collider.wantsLookup_ = false;
  }
  RigidBody* body = collider.nearestBody_;
  if (body && !body->inWorld_) {
    Leave(collider);  // a disabled body takes its colliders out with it
    collider.wantsLookup_ = false;
    return;
  }
  const auto mode = body && !collider.isTrigger ? Collider::Mode::IN_BODY : Collider::Mode::STANDALONE;
  if (collider.mode_ != mode || collider.body_ != body || collider.trigger_ != collider.isTrigger) {
    Leave(collider);
    Join(collider);
    collider.wantsLookup_ = false;
  }
  if (collider.mode_ != Collider::Mode::STANDALONE) return;  // its body keeps it in step
  btCollisionObject& bullet = *collider.object_;
  bool moved = collider.RefreshShape();
  moved = collider.RefreshPose() || moved;
  bullet.setFriction(collider.friction);
  bullet.setRestitution(collider.bounciness);
  if (collider.proxy_.layer != object.layer) {
    collider.proxy_.layer = object.layer;
    Refresh(bullet);
  } else if (moved) {
    UpdateBounds(bullet);
  }
}

// ---- stepping -------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (dt != stepLength_) {
    stepLength_ = dt;
    for (RigidBody* body : bodies_) body->ApplyDamping();
  }
  Sync();
  world_->stepSimulation(dt, 0, dt);
  for (RigidBody* body : bodies_)
    if (body->inWorld_) body->PushPose();
  CollectContacts();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  const PhysicsProxy* proxy = ProxyOf(object);
  if (!proxy) return nullptr;
  if (proxy->collider) return proxy->collider;
  return proxy->body ? proxy->body->ColliderAtChild(childIndex) : nullptr;
}

}  // namespace engine
