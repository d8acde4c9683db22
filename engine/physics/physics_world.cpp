// PhysicsWorld: Bullet set-up, the sync of scene state into Bullet before each step, the pose
// write-back after it, contact collection and delivery, and the queries.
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

using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// Bullet keeps contact points until shapes are about 2 cm apart; closer than this counts as in
// touch, and a pair in touch lasts as long as Bullet keeps any point of it.
constexpr float kTouchDistance = 0.005f;
constexpr float kLongestRay = 1e6f;

const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}

// Both sides' materials count alike: averaging, rather than Bullet's product, keeps a
// frictionless ball frictionless on any floor and a bouncy one bouncy.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// The layer that decides a collider's pairs: its body's for a compound part, else its own.
int PairLayer(const Collider& collider) {
  const RigidBody* body = collider.attachedRigidbody();
  return body && !collider.isTrigger ? body->gameObject().layer : collider.gameObject().layer;
}

template <class F>
void ForEachReceiver(GameObject& object, F&& f) {
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
    if (behaviour && behaviour->enabled && object.activeInHierarchy()) f(*behaviour);
  }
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
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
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

// ---- stepping and contacts ----------------------------------------------------------------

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

void PhysicsWorld::CollectContacts() {
  const auto velocityBeforeStep = [](const Collider& collider) {
    const RigidBody* body = collider.attachedRigidbody();
    return body ? body->velocityBeforeStep_ : Vec3(0);
  };
  tracker_.BeginStep();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    // Bullet can keep a stale point of a deep overlap (a ball that was inside a trigger) after the
    // shapes have parted, until the broadphase drops the pair some steps later: bounds that no
    // longer meet mean apart.
    const btBroadphaseProxy* p0 = manifold->getBody0()->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = manifold->getBody1()->getBroadphaseHandle();
    if (p0 && p1 && !TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax))
      continue;
    // Bullet keeps one manifold per pair of shapes, so its points all name the same two
    // colliders: the deepest speaks for the pair.
    int deepest = 0;
    for (int p = 1; p < points; ++p)
      if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance())
        deepest = p;
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    Collider* a = ColliderOf(manifold->getBody0(), point.m_index0);
    Collider* b = ColliderOf(manifold->getBody1(), point.m_index1);
    if (!a || !b) continue;
    const Vec3 where = ToVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    tracker_.Add(a->slot_, b->slot_, where, ToVec3(point.m_normalWorldOnB),
                 velocityBeforeStep(*b) - velocityBeforeStep(*a), point.getDistance() <= kTouchDistance);
  }
  tracker_.EndStep(pending_);
}

bool PhysicsWorld::IsLive(std::uint32_t slot, const Collider* collider) const {
  return slot < colliders_.size() && colliders_[slot] == collider && collider && collider->inWorld();
}

void PhysicsWorld::DispatchContacts() {
  if (pending_.empty()) return;
  delivering_.swap(pending_);
  pending_.clear();
  for (size_t i = 0; i < delivering_.size(); ++i) Deliver(delivering_[i]);
  delivering_.clear();
}

void PhysicsWorld::Deliver(const ContactTracker::Touch& touch) {
  Collider* a = touch.a < colliders_.size() ? colliders_[touch.a] : nullptr;
  Collider* b = touch.b < colliders_.size() ? colliders_[touch.b] : nullptr;
  if (!IsLive(touch.a, a) || !IsLive(touch.b, b)) return;
  if (!GetLayerCollision(PairLayer(*a), PairLayer(*b))) return;  // a handler moved a layer

  if (a->trigger_ || b->trigger_) {
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
      if (!IsLive(touch.a, a) || !IsLive(touch.b, b)) return;
      auto notify = [other = other](Behaviour& behaviour) { behaviour.OnTriggerEnter(*other); };
      GameObject& own = self->gameObject();
      RigidBody* body = self->attachedRigidbody();
      ForEachReceiver(own, notify);
      if (body && &body->gameObject() != &own) ForEachReceiver(body->gameObject(), notify);
    }
    return;
  }
  for (int side = 0; side < 2; ++side) {
    if (!IsLive(touch.a, a) || !IsLive(touch.b, b)) return;
    Collider* self = side == 0 ? a : b;
    Collider* other = side == 0 ? b : a;
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other->gameObject();
    collision.thisCollider = self;
    collision.point = touch.point;
    collision.normal = side == 0 ? touch.normal : -touch.normal;
    collision.relativeVelocity = side == 0 ? touch.relativeVelocity : -touch.relativeVelocity;
    auto notify = [&collision](Behaviour& behaviour) { behaviour.OnCollisionEnter(collision); };
    GameObject& own = self->gameObject();
    RigidBody* body = self->attachedRigidbody();
    ForEachReceiver(own, notify);
    if (body && &body->gameObject() != &own) ForEachReceiver(body->gameObject(), notify);
  }
}

// ---- queries ----------------------------------------------------------------------------

namespace {

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& query, LayerMask layers, bool triggers,
                   std::vector<Collider*>& out,
                   const std::function<Collider*(const btCollisionObject*, int)>& colliderOf)
      : query_(query), layers_(layers), triggers_(triggers), out_(out), colliderOf_(colliderOf) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return p && (triggers_ || !p->trigger);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (point.getDistance() > 0) return 0;  // near, not overlapping
    const bool queryFirst = w0->getCollisionObject() == &query_;
    Collider* collider = colliderOf_(queryFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                     queryFirst ? index1 : index0);
    if (!collider || !collider->inWorld()) return 0;
    if (!triggers_ && collider->isTrigger) return 0;
    if ((layers_ & LayerBit(collider->gameObject().layer)) == 0) return 0;
    if (std::find(out_.begin(), out_.end(), collider) == out_.end()) out_.push_back(collider);
    return 0;
  }

 private:
  const btCollisionObject& query_;
  LayerMask layers_;
  bool triggers_;
  std::vector<Collider*>& out_;
  const std::function<Collider*(const btCollisionObject*, int)>& colliderOf_;
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(LayerMask layers, const std::function<Collider*(const btCollisionObject*, int)>& colliderOf)
      : layers_(layers), colliderOf_(colliderOf) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return p && !p->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = colliderOf_(result.m_collisionObject, child);
    if (!collider || collider->isTrigger || (layers_ & LayerBit(collider->gameObject().layer)) == 0)
      return m_closestHitFraction;
    if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hit = collider;
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  Collider* hit = nullptr;
  btVector3 normal{0, 1, 0};

 private:
  LayerMask layers_;
  const std::function<Collider*(const btCollisionObject*, int)>& colliderOf_;
};

}  // namespace

std::size_t PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask layers,
                                        std::vector<Collider*>& out, bool includeTriggers) {
  out.clear();
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
      !std::isfinite(centre.z)) {
    spdlog::warn("physics: overlap sphere at ({}, {}, {}) with radius {} is not a sphere; found nothing",
                 centre.x, centre.y, centre.z, radius);
    return 0;
  }
  Sync();  // the scene as it stands now, not as it was at the last step
  querySphere_->setUnscaledRadius(radius);
  queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  const std::function<Collider*(const btCollisionObject*, int)> colliderOf =
      [this](const btCollisionObject* o, int child) { return ColliderOf(o, child); };
  OverlapCollector collector(*queryObject_, layers, includeTriggers, out, colliderOf);
  world_->contactTest(queryObject_.get(), collector);
  return out.size();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask layers) {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, layers, out);
  return out;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask layers) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f) || !std::isfinite(length) || !(maxDistance > 0) || std::isnan(maxDistance))
    return false;
  Sync();
  const Vec3 unit = direction / length;
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * reach);
  const std::function<Collider*(const btCollisionObject*, int)> colliderOf =
      [this](const btCollisionObject* o, int child) { return ColliderOf(o, child); };
  RayCollector collector(layers, colliderOf);
  world_->rayTest(from, to, collector);
  if (!collector.hit) return false;
  hit.collider = collector.hit;
  hit.rigidbody = collector.hit->attachedRigidbody();
  hit.distance = collector.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(ToVec3(collector.normal));
  return true;
}

}  // namespace engine
