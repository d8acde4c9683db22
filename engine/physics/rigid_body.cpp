// RigidBody: its Bullet body, a compound of the solid colliders attached to it, and the mapping
// of the engine's body settings (drag, constraints, force modes) onto Bullet's.
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/padded_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_motion.h"
#include "engine/scene.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

namespace {

constexpr float kSmallestMass = 1e-4f;

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vec3 FiniteOrZero(const Vec3& v) {
  return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f, std::isfinite(v.z) ? v.z : 0.0f};
}

// Bullet damps by (1 - d)^dt; the engine's drag divides by (1 + drag * dt) each step.
float BulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

// Pose of a collider in its body's frame: the local transforms between them, with the body
// object's own scale applied (the Bullet body itself is unscaled).
btTransform PoseInBody(const Collider& collider, const GameObject& bodyObject) {
  Vec3 point = collider.center;
  Quat rotation{1, 0, 0, 0};
  for (const GameObject* o = &collider.gameObject(); o && o != &bodyObject; o = o->parent()) {
    const Transform& t = o->transform();
    point = t.localPosition + t.localRotation * (t.localScale * point);
    rotation = t.localRotation * rotation;
  }
  point *= bodyObject.transform().lossyScale();
  // Products of unit quaternions: no normalising here, it would cost every body every step.
  return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(point));
}

}  // namespace

RigidBody::RigidBody()
    : compound_(std::make_unique<btCompoundShape>(false)), motion_(std::make_unique<RigidBodyMotion>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  proxy_.body = this;
  proxy_.dynamic = true;
  proxy_.hasBody = true;
  body_->setUserPointer(&proxy_);
  colliders_.reserve(1);  // a body is born with its collider: its first join takes no allocation
  ApplyMassProperties();
  ApplyDamping();
}

RigidBody::~RigidBody() {
  if (world_) world_->Unregister(*this);
}

void RigidBody::Awake() {
  Scene* scene = gameObject().scene();
  world_ = scene ? scene->context().physics : nullptr;
  if (!world_) {
    spdlog::debug("physics: body on '{}' has no physics world; it stays still", gameObject().name);
    return;
  }
  world_->Register(*this);
}

void RigidBody::OnEnable() {
  if (world_) PhysicsWorld::LookUpBodiesBelow(gameObject());  // joins at the next sync
}

void RigidBody::OnDisable() {
  if (world_) world_->Leave(*this);
}

void RigidBody::SetMass(float mass) {
  if (!(mass > 0) || !std::isfinite(mass)) {
    spdlog::warn("physics: mass {} on '{}' is not a positive number; using {}", mass, gameObject().name,
                 kSmallestMass);
    mass = kSmallestMass;
  }
  mass_ = mass;
  ApplyMassProperties();
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  ApplyDamping();
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  ApplyDamping();
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyGravity();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  // Bullet sorts bodies into static and moving ones when they are added: re-add to change sides.
  // Its colliders stay attached, so contacts that last through the switch are not new.
  const bool wasIn = inWorld_;
  if (wasIn) world_->RemoveFromBullet(*body_);
  kinematic_ = kinematic;
  proxy_.dynamic = !kinematic;
  int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body_->setCollisionFlags(flags);
  if (kinematic) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  ApplyMassProperties();
  ApplyActivation();
  if (wasIn) world_->AddToBullet(*body_);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
  constraints_ = constraints;
  ApplyFactors();
}

void RigidBody::SetContinuousCollision(bool on) {
  continuous_ = on;
  shapeDirty_ = true;  // the swept radius comes from the shape
}

void RigidBody::SetSleepingAllowed(bool allowed) {
  sleepingAllowed_ = allowed;
  ApplyActivation();
}

bool RigidBody::IsSleeping() const {
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  if (!kinematic_) body_->activate(true);
}

Vec3 RigidBody::velocity() const {
  return ToVec3(body_->getLinearVelocity());
}
Vec3 RigidBody::angularVelocity() const {
  return ToVec3(body_->getAngularVelocity());
}

void RigidBody::SetVelocity(const Vec3& velocity) {
  if (kinematic_) return;  // a kinematic body's velocity is its transform's motion
  body_->setLinearVelocity(ToBt(FiniteOrZero(velocity)));
  if (velocity != Vec3(0)) body_->activate(true);
}

void RigidBody::SetAngularVelocity(const Vec3& velocity) {
  if (kinematic_) return;
  body_->setAngularVelocity(ToBt(FiniteOrZero(velocity)));
  if (velocity != Vec3(0)) body_->activate(true);
}

bool RigidBody::TakesForces() const {
  // A body that joins at the next step already takes forces, so one made and pushed in the same
  // frame moves.
  return !kinematic_ && world_ && enabled && gameObject().activeInHierarchy();
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (!TakesForces() || !IsFinite(force)) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::FORCE:
      body_->applyCentralForce(f);
      break;
    case ForceMode::ACCELERATION:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::IMPULSE:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VELOCITY_CHANGE:
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
  body_->activate(true);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!TakesForces() || !IsFinite(torque)) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::FORCE:
      body_->applyTorque(t);
      break;
    case ForceMode::ACCELERATION:
      // Applied at once rather than through the step's accumulator; the same after one step.
      body_->setAngularVelocity(body_->getAngularVelocity() +
                                t * world_->stepLength() * body_->getAngularFactor());
      break;
    case ForceMode::IMPULSE:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VELOCITY_CHANGE:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!TakesForces() || !std::isfinite(force) || !IsFinite(position)) return;
  // A body that joins at the next step is not placed yet: its object says where it is.
  const btTransform pose =
      inWorld_ ? body_->getWorldTransform() : ToBt(transform().position(), transform().rotation());
  btVector3 low, high;
  body_->getCollisionShape()->getAabb(pose, low, high);
  const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low += pad;  // the shapes' bounds are padded (padded_shape.h); distances go to the shape
  high -= pad;
  low.setMin(high);
  const Vec3 nearest = glm::clamp(position, ToVec3(low), ToVec3(high));
  const float distance = glm::length(nearest - position);
  float scale = 1;
  if (radius > 0) {
    if (distance > radius) return;
    scale = 1 - distance / radius;
  }
  const Vec3 centre = ToVec3(pose.getOrigin());
  const Vec3 from = position - Vec3(0, std::isfinite(upwardsModifier) ? upwardsModifier : 0, 0);
  Vec3 direction = centre - from;
  const float length = glm::length(direction);
  direction = length > 1e-6f ? direction / length : Vec3(0, 1, 0);
  AddForce(direction * (force * scale), mode);
}

void RigidBody::MovePosition(const Vec3& position) {
  if (IsFinite(position)) transform().SetPosition(position);
}

void RigidBody::MoveRotation(const Quat& rotation) {
  if (std::isfinite(rotation.w) && glm::length(rotation) > 1e-6f)
    transform().SetRotation(glm::normalize(rotation));
}

void RigidBody::ApplyMassProperties() {
  if (kinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
    // Mass 0 marks a body static, and Bullet never moves static bodies: this one moves.
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    btVector3 inertia(1, 1, 1);
    if (!colliders_.empty()) body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    // A frozen axis or a degenerate shape can leave a zero; Bullet then never turns about it.
    inertia = inertia.absolute();
    body_->setMassProps(mass_, inertia);
  }
  body_->updateInertiaTensor();
  ApplyFactors();  // setMassProps resets the inverse mass that the factors scale
  ApplyGravity();
}

void RigidBody::ApplyDamping() {
  const float dt = world_ ? world_->stepLength() : 0.02f;
  body_->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
}

void RigidBody::ApplyFactors() {
  const auto c = constraints_;
  using C = RigidBodyConstraints;
  body_->setLinearFactor(btVector3(HasAny(c, C::FREEZE_POSITION_X) ? 0 : 1,
                                   HasAny(c, C::FREEZE_POSITION_Y) ? 0 : 1,
                                   HasAny(c, C::FREEZE_POSITION_Z) ? 0 : 1));
  body_->setAngularFactor(btVector3(HasAny(c, C::FREEZE_ROTATION_X) ? 0 : 1,
                                    HasAny(c, C::FREEZE_ROTATION_Y) ? 0 : 1,
                                    HasAny(c, C::FREEZE_ROTATION_Z) ? 0 : 1));
}

void RigidBody::ApplyActivation() {
  if (kinematic_ || !sleepingAllowed_)
    body_->forceActivationState(DISABLE_DEACTIVATION);
  else if (body_->getActivationState() == DISABLE_DEACTIVATION)
    body_->forceActivationState(ACTIVE_TAG);
}

void RigidBody::ApplyGravity() {
  const Vec3 g = world_ ? world_->gravity() : Vec3(0, -9.81f, 0);
  int flags = body_->getFlags();
  if (useGravity_) {
    flags &= ~BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(flags);
    body_->setGravity(ToBt(g));
  } else {
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  if (!kinematic_ && inWorld_) body_->activate(true);
}

namespace {
bool IsIdentity(const btTransform& pose) {
  return pose.getOrigin().fuzzyZero() && std::abs(pose.getRotation().getW()) > 1 - 1e-6f;
}
}  // namespace

void RigidBody::RebuildShape() {
  for (int i = compound_->getNumChildShapes() - 1; i >= 0; --i) compound_->removeChildShapeByIndex(i);
  // One collider centred on the body (the ball, a block's mesh) is the body's shape itself:
  // Bullet sweeps only convex shapes, and a bare shape is cheaper than a compound of one.
  btCollisionShape* direct = nullptr;
  if (colliders_.size() == 1) {
    colliders_.front()->RefreshShape();
    if (IsIdentity(PoseInBody(*colliders_.front(), gameObject()))) direct = colliders_.front()->shape();
  }
  if (!direct)
    for (Collider* collider : colliders_) {
      collider->RefreshShape();
      compound_->addChildShape(PoseInBody(*collider, gameObject()), collider->shape());
    }
  body_->setCollisionShape(direct ? direct : compound_.get());
  shapeDirty_ = false;
  ApplyMassProperties();
  if (continuous_ && !colliders_.empty()) {
    btVector3 low, high;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f - btVector3(1, 1, 1) * gContactBreakingThreshold;
    const float inner = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
    // Sweep only when a step moves the body further than half its thinnest side.
    body_->setCcdMotionThreshold(inner * 0.5f);
    body_->setCcdSweptSphereRadius(inner * 0.9f);
  } else {
    body_->setCcdMotionThreshold(0);
    body_->setCcdSweptSphereRadius(0);
  }
}

void RigidBody::RefreshChildren() {
  if (shapeDirty_) {
    RebuildShape();
    if (inWorld_) world_->Refresh(*body_);
    return;
  }
  bool changed = false;
  if (body_->getCollisionShape() != compound_.get()) {
    Collider& only = *colliders_.front();
    changed = only.RefreshShape();
    if (!IsIdentity(PoseInBody(only, gameObject()))) {
      shapeDirty_ = true;  // moved off centre: it needs the compound now
      RefreshChildren();
      return;
    }
  } else {
    for (int i = 0; i < static_cast<int>(colliders_.size()); ++i) {
      Collider& collider = *colliders_[i];
      const bool reshaped = collider.RefreshShape();
      const btTransform pose = PoseInBody(collider, gameObject());
      if (reshaped || !(pose == compound_->getChildTransform(i))) {
        compound_->updateChildTransform(i, pose, false);
        changed = true;
      }
    }
    if (changed) compound_->recalculateLocalAabb();
  }
  if (!colliders_.empty()) {
    body_->setFriction(colliders_.front()->friction);
    body_->setRestitution(colliders_.front()->bounciness);
  }
  if (changed && inWorld_) world_->UpdateBounds(*body_);
}

void RigidBody::PullPose() {
  const Transform& t = transform();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (kinematic_) {
    velocityBeforeStep_ = ToVec3(body_->getLinearVelocity());
    motion_->pose = ToBt(position, rotation);
    seenPosition_ = position;
    seenRotation_ = rotation;
    return;
  }
  awakeBeforeStep_ = body_->isActive();
  velocityBeforeStep_ = ToVec3(body_->getLinearVelocity());
  if (position == seenPosition_ && rotation == seenRotation_) return;
  // Someone placed the object by hand (a pooled block, a reset ball): the body goes there.
  const btTransform pose = ToBt(position, rotation);
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
  motion_->pose = pose;
  seenPosition_ = position;
  seenRotation_ = rotation;
  body_->activate(true);
  if (inWorld_) world_->UpdateBounds(*body_);
}

void RigidBody::PushPose() {
  // A body that fell asleep in this step still moved in it.
  if (kinematic_ || !(awakeBeforeStep_ || body_->isActive())) return;
  const btTransform& pose = body_->getWorldTransform();
  Transform& t = transform();
  t.SetPosition(ToVec3(pose.getOrigin()));
  t.SetRotation(ToQuat(pose.getRotation()));
  seenPosition_ = t.position();
  seenRotation_ = t.rotation();
}

Collider* RigidBody::ColliderAtChild(int index) const {
  if (colliders_.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(colliders_.size())) return colliders_.front();
  return colliders_[index];
}

}  // namespace engine
