// PhysicsProxy: what the pair filter and the contact reader need to know about one Bullet
// collision object, reached through its user pointer. Internal to engine/physics.
#pragma once

namespace engine {

class Collider;
class RigidBody;

struct PhysicsProxy {
  // A proxy is either one collider on its own (static collider, or any trigger) or a body whose
  // compound shape holds the solid colliders attached to it.
  Collider* collider = nullptr;  // set for a standalone collider
  RigidBody* body = nullptr;     // the body this proxy is, or that a standalone trigger rides
  int layer = 0;                 // as read at the last sync
  bool dynamic = false;          // a non-kinematic body: solid pairs need one
  bool trigger = false;
  bool hasBody = false;  // attached to a body, kinematic or not: trigger pairs need one
};

}  // namespace engine
