// RigidBodyMotion: the motion state of every RigidBody. Kinematic bodies take their next pose
// from it, and Bullet derives their velocity from the move. Internal to engine/physics.
#pragma once

#include <LinearMath/btMotionState.h>

namespace engine {

class RigidBodyMotion final : public btMotionState {
 public:
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform& in) override { pose = in; }
  btTransform pose = btTransform::getIdentity();
};

}  // namespace engine
