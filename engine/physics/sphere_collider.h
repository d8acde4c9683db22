// SphereCollider: a sphere of `radius` around `center`, scaled by the largest axis of its object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  // read before every step; negative counts as positive

 private:
  [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  void UpdateShape(btCollisionShape& shape, const Vec3& scale) const override;
  [[nodiscard]] Vec4 ShapeKey() const override { return Vec4(radius, 0, 0, 0); }
};

}  // namespace engine
