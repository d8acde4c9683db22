// SphereCollider: Bullet's sphere, resized in place.
#include "engine/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/padded_shape.h"

namespace engine {

namespace {
// Builds and resizes a Bullet sphere through one shared radius formula, so a new shape and an
// updated one agree.
constexpr float kSmallestRadius = 1e-4f;

float ScaledRadius(float radius, const Vec3& scale) {
  // The largest axis wins, and the floor keeps the radius above zero: radius -0.5 at scale (1, 2,
  // 3) gives 1.5.
  return std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kSmallestRadius);
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
  return std::make_unique<physics_detail::Padded<btSphereShape>>(ScaledRadius(radius, scale));
}

void SphereCollider::UpdateShape(btCollisionShape& shape, const Vec3& scale) const {
  static_cast<btSphereShape&>(shape).setUnscaledRadius(ScaledRadius(radius, scale));
}

}  // namespace engine
