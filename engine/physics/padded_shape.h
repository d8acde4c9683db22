// Padded<Shape>: a Bullet shape whose bounds reach a little past it. Bullet drops a compound
// part's contacts as soon as the part's exact bounds stop overlapping the other shape, so a ball
// resting on a floor would lose and regain its contact every few steps; padding the bounds by
// the contact breaking distance keeps resting contacts steady. Internal to engine/physics.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btTransform.h>

namespace engine::physics_detail {

template <class Shape>
class Padded final : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& pose, btVector3& low, btVector3& high) const override {
    Shape::getAabb(pose, low, high);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= pad;
    high += pad;
  }
};

}  // namespace engine::physics_detail
