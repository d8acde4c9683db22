// BoxCollider: a unit box rescaled in place, so pulsing blocks never reallocate their shape.
#include "engine/physics/box_collider.h"

// Bullet's own btBoxShape::getPlane trips GCC's uninitialised-use check once its vtable is
// emitted here (for the padded box).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/padded_shape.h"

namespace engine {

namespace {
constexpr float kDefaultMargin = 0.04f;
constexpr float kSmallestSize = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
  auto box = std::make_unique<physics_detail::Padded<btBoxShape>>(btVector3(0.5f, 0.5f, 0.5f));
  UpdateShape(*box, scale);
  return box;
}

void BoxCollider::UpdateShape(btCollisionShape& shape, const Vec3& scale) const {
  const Vec3 extents = glm::max(glm::abs(size) * scale, Vec3(kSmallestSize));
  shape.setLocalScaling(physics_detail::ToBt(extents));
  // Bullet keeps the margin inside the box; a thin box needs a thinner one or its inner box
  // turns inside out. setMargin keeps the outer size.
  const float thinnest = std::min({extents.x, extents.y, extents.z}) * 0.5f;
  shape.setMargin(std::min(kDefaultMargin, thinnest * 0.1f));
}

}  // namespace engine
