// Collision: what a behaviour learns when its object starts touching another solid collider.
// RaycastHit: the first collider a ray meets. Both are plain values, valid for the call only.
#pragma once

#include "engine/math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's body object, or its own when static
  RigidBody* rigidbody = nullptr;    // the other body; null for a static collider
  Collider* thisCollider = nullptr;  // the receiver's collider in this contact
  Vec3 point{0, 0, 0};               // a contact point in world space
  Vec3 normal{0, 1, 0};              // unit, from the other collider towards this one
  Vec3 relativeVelocity{0, 0, 0};    // the other body's velocity minus this one's
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

}  // namespace engine
