// Conversions between the engine's glm types and Bullet's (and from a Bullet object to its
// proxy): the one place where the two meet, so the rest of engine/physics reads in engine types.
// Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math.h"
#include "engine/physics/physics_proxy.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 ToVec3(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// The proxy a Bullet object carries in its user pointer; none for the query objects.
inline const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::physics_detail
