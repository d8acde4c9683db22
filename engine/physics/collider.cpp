// Collider: joining and leaving the world, and keeping its Bullet shape and pose in step with the
// object. Which mode it is in (standalone or part of a body) is decided by PhysicsWorld::Sync.
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"

namespace engine {

using physics_detail::ToBt;

namespace {
// Bullet divides by scale when rescaling shapes: keep it away from zero.
constexpr float kSmallestScale = 1e-4f;
}  // namespace

Collider::Collider() : object_(std::make_unique<btCollisionObject>()) {
  proxy_.collider = this;
  object_->setUserPointer(&proxy_);
}

Collider::~Collider() {
  if (world_) world_->Unregister(*this);
}

void Collider::Awake() {
  Scene* scene = gameObject().scene();
  world_ = scene ? scene->context().physics : nullptr;
  if (!world_) {
    spdlog::debug("physics: collider on '{}' has no physics world; it takes no part in physics",
                  gameObject().name);
    return;
  }
  world_->Register(*this);
}

void Collider::OnEnable() {
  wantsLookup_ = true;
}  // joins at the next sync, once bodies have

void Collider::OnDisable() {
  if (world_) world_->Leave(*this);
}

Vec3 Collider::WorldScale() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  return glm::max(s, Vec3(kSmallestScale));
}

bool Collider::RefreshShape() {
  const Vec3 scale = WorldScale();
  const Vec4 key = ShapeKey();
  if (shape_ && scale == shapeScale_ && key == shapeKey_) return false;
  if (!shape_)
    shape_ = MakeShape(scale);
  else
    UpdateShape(*shape_, scale);
  shapeScale_ = scale;
  shapeKey_ = key;
  return true;
}

bool Collider::RefreshPose() {
  const Transform& t = transform();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (position == posePosition_ && rotation == poseRotation_ && center == poseCenter_) return false;
  posePosition_ = position;
  poseRotation_ = rotation;
  poseCenter_ = center;
  const Vec3 offset = rotation * (center * t.lossyScale());
  object_->setWorldTransform(ToBt(position + offset, rotation));
  return true;
}

}  // namespace engine
