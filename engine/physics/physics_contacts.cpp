// PhysicsWorld's contacts: collected from Bullet's manifolds after each step, delivered to the
// behaviours of both sides as collision or trigger events.
#include <btBulletDynamicsCommon.h>

#include "engine/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ToVec3;

namespace {

// Bullet keeps contact points until shapes are about 2 cm apart; closer than this counts as in
// touch, and a pair in touch lasts as long as Bullet keeps any point of it.
constexpr float kTouchDistance = 0.005f;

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

}  // namespace engine
