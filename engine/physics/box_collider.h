// BoxCollider: a box of `size` (in the object's local units) around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};  // read before every step; negative components count as positive

 private:
  [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  void UpdateShape(btCollisionShape& shape, const Vec3& scale) const override;
  [[nodiscard]] Vec4 ShapeKey() const override { return Vec4(size, 0); }
};

}  // namespace engine
