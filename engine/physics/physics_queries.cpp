// PhysicsWorld's queries: sphere overlaps and ray casts against the scene as it stands.
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ProxyOf;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// Raycast clamps its reach to this, so an infinite maxDistance still gives Bullet a finite end
// point.
constexpr float kLongestRay = 1e6f;

// Bullet asks needsCollision once per candidate object, then reports each contact point to
// addSingleResult, which turns it into a collider and filters it.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& query, LayerMask layers, bool triggers,
                   std::vector<Collider*>& out,
                   const std::function<Collider*(const btCollisionObject*, int)>& colliderOf)
      : query_(query), layers_(layers), triggers_(triggers), out_(out), colliderOf_(colliderOf) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Only triggers can be ruled out here: a body's proxy stands for several colliders, whose own
    // layers are checked point by point later.
    return p && (triggers_ || !p->trigger);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (point.getDistance() > 0) return 0;  // near, not overlapping
    // The query sphere may come as either side of the pair, so the object and its child index must
    // both be taken from the other side.
    const bool queryFirst = w0->getCollisionObject() == &query_;
    Collider* collider = colliderOf_(queryFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                     queryFirst ? index1 : index0);
    if (!collider || !collider->inWorld()) return 0;
    if (!triggers_ && collider->isTrigger) return 0;
    // The collider's own layer counts, even when it is part of a body. LayerBit gives 0 outside
    // 0..31, so a collider on such a layer is not found even with kAllLayers.
    if ((layers_ & LayerBit(collider->gameObject().layer)) == 0) return 0;
    // One collider can report several points; the search keeps it in the list once.
    if (std::find(out_.begin(), out_.end(), collider) == out_.end()) out_.push_back(collider);
    return 0;
  }

 private:
  const btCollisionObject& query_;
  LayerMask layers_;
  bool triggers_;
  std::vector<Collider*>& out_;
  // Held by reference, so the caller needs a named std::function that outlives the collector; a
  // lambda passed directly would become a temporary that dies too early.
  const std::function<Collider*(const btCollisionObject*, int)>& colliderOf_;
};

// Keeps the nearest accepted hit. m_closestHitFraction is the share of the ray already known to be
// clear, starting at 1 and shrinking with each hit taken.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(LayerMask layers, const std::function<Collider*(const btCollisionObject*, int)>& colliderOf)
      : layers_(layers), colliderOf_(colliderOf) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return p && !p->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex; a plain shape carries
    // no such info and gets -1.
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
  // Cleared before the checks, so a rejected sphere also leaves the list empty.
  out.clear();
  // Written as a negation so that a NaN radius fails too.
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
  // On false, here or on a miss, `hit` keeps its old contents.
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
  // The fraction is a share of the clamped reach: with direction (0, 0, 2) and maxDistance 20, a
  // fraction of 0.25 gives distance 5 and a point 5 units along z, since `unit` has length 1.
  hit.distance = collector.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(ToVec3(collector.normal));
  return true;
}

}  // namespace engine
