// RigidBody: makes its object move under physics (dynamic) or under its transform (kinematic).
// Solid colliders on the object and on descendants without a body of their own form its shape.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics_proxy.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBodyMotion;

enum class ForceMode : std::uint8_t {
  FORCE = 0,            // mass-dependent, spread over the next step
  ACCELERATION = 1,     // mass-independent, spread over the next step
  IMPULSE = 2,          // mass-dependent, at once
  VELOCITY_CHANGE = 3,  // mass-independent, at once
};

// Axes a body may not move along or turn about; combine with |.
enum class RigidBodyConstraints : std::uint8_t {
  NONE = 0,
  FREEZE_POSITION_X = 1 << 1,
  FREEZE_POSITION_Y = 1 << 2,
  FREEZE_POSITION_Z = 1 << 3,
  FREEZE_ROTATION_X = 1 << 4,
  FREEZE_ROTATION_Y = 1 << 5,
  FREEZE_ROTATION_Z = 1 << 6,
  FREEZE_POSITION = (1 << 1) | (1 << 2) | (1 << 3),
  FREEZE_ROTATION = (1 << 4) | (1 << 5) | (1 << 6),
  FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(RigidBodyConstraints set, RigidBodyConstraints axes) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(axes)) != 0;
}

class RigidBody : public Behaviour {
 public:
  RigidBody();
  ~RigidBody() override;

  // Every setter works at any time, in or out of the world; values carry over deactivation.
  [[nodiscard]] float mass() const { return mass_; }
  void SetMass(float mass);  // above 0; anything else is logged and replaced
  [[nodiscard]] float drag() const { return drag_; }
  void SetDrag(float drag);  // linear damping per second: v *= 1 / (1 + drag * dt) each step
  [[nodiscard]] float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  [[nodiscard]] bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // A kinematic body follows its object's transform (pushing dynamic bodies it meets) and ignores
  // forces; making a body kinematic zeroes its velocities.
  [[nodiscard]] bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  [[nodiscard]] RigidBodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidBodyConstraints constraints);
  // Swept tests so a fast body cannot pass through thin colliders within one step.
  [[nodiscard]] bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);
  // A body at rest falls asleep unless this is off (the ball keeps it off).
  [[nodiscard]] bool sleepingAllowed() const { return sleepingAllowed_; }
  void SetSleepingAllowed(bool allowed);
  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();

  // World-space velocities; angular in radians per second. Non-finite components become 0.
  [[nodiscard]] Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  [[nodiscard]] Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);

  // Ignored for kinematic bodies and for bodies that are not (and are not about to be) in the
  // world; non-finite input is dropped.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::FORCE);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::FORCE);
  // Pushes the body away from `position` with `force` fading linearly to 0 at `radius`
  // (measured to the nearest point of the body's bounds; radius <= 0: no fading, no limit).
  // `upwardsModifier` moves the centre of the push that far down, lifting what it pushes.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::FORCE);

  // Moves the object; the body gets there at the next step (a kinematic body sweeps there,
  // pushing what is in the way; a dynamic one is placed there).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // True while the body is simulated.
  [[nodiscard]] bool inWorld() const { return inWorld_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  [[nodiscard]] bool TakesForces() const;
  void ApplyMassProperties();
  void ApplyDamping();
  void ApplyFactors();
  void ApplyActivation();
  void ApplyGravity();
  void RebuildShape();
  // Dynamic: places the body at its object when the transform was moved by someone else.
  // Kinematic: makes the object's pose the target of the next step.
  void PullPose();
  // Dynamic and awake: writes the body's pose to its object.
  void PushPose();
  // Updates compound children whose local pose, scale or parameters changed.
  void RefreshChildren();
  [[nodiscard]] Collider* ColliderAtChild(int index) const;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<RigidBodyMotion> motion_;
  std::unique_ptr<btRigidBody> body_;
  PhysicsProxy proxy_;
  std::vector<Collider*> colliders_;  // solid colliders in the compound, in child order
  bool shapeDirty_ = true;
  bool inWorld_ = false;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool continuous_ = false;
  bool sleepingAllowed_ = true;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::NONE;

  bool awakeBeforeStep_ = true;
  Vec3 velocityBeforeStep_{0, 0, 0};  // what a contact of this step hit with
  Vec3 seenPosition_{0, 0, 0};        // the object's pose as last read or written
  Quat seenRotation_{1, 0, 0, 0};
};

}  // namespace engine
