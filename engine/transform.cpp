// World matrices and the anchored layout of interface rects.
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace engine {

// Computes world placement on demand by walking up the parent chain, and lays out interface rects
// from their parents. Only local values are stored, so each world getter recurses to the root, and
// each world setter converts back into the parent's space before storing. A change to an ancestor
// therefore shows in the next call with nothing to invalidate.
Transform& Component::transform() const {
  return owner_->transform();
}

Vec3 Transform::localEulerAngles() const {
  return EulerDegreesFromQuat(localRotation);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
  localRotation = QuatFromEulerDegrees(degrees);
}

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::WorldMatrix() const {
  const GameObject* parent = gameObject().parent();
  return parent ? parent->transform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
  const GameObject* parent = gameObject().parent();
  return parent ? Vec3(parent->transform().WorldMatrix() * Vec4(localPosition, 1)) : localPosition;
}

// The parent's world matrix must be invertible, so no ancestor may have a zero scale on an axis.
void Transform::SetPosition(const Vec3& world) {
  const GameObject* parent = gameObject().parent();
  localPosition = parent ? Vec3(glm::inverse(parent->transform().WorldMatrix()) * Vec4(world, 1)) : world;
}

Quat Transform::rotation() const {
  const GameObject* parent = gameObject().parent();
  return parent ? parent->transform().rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
  const GameObject* parent = gameObject().parent();
  localRotation = parent ? glm::inverse(parent->transform().rotation()) * world : world;
}

// Multiplies scales axis by axis and ignores the rotations between levels, so it cannot express
// the shear of an unevenly scaled, rotated parent.
Vec3 Transform::lossyScale() const {
  const GameObject* parent = gameObject().parent();
  return parent ? parent->transform().lossyScale() * localScale : localScale;
}

Rect RectTransform::WorldRect() const {
  Rect parentRect{0, 0, kDesignWidth, kDesignHeight};
  Vec2 parentScale{1, 1};
  const GameObject* parent = gameObject().parent();
  if (parent && parent->rect()) {
    parentRect = parent->rect()->WorldRect();
    const Vec3 s = parent->transform().lossyScale();
    parentScale = {s.x, s.y};
  }
  const Vec3 own = transform().localScale;
  const Vec2 scale = parentScale * Vec2(own.x, own.y);
  const Vec2 anchorPoint{parentRect.x + anchor.x * parentRect.width,
                         parentRect.y + anchor.y * parentRect.height};
  // The offset takes the parent's scale only; this rect's own scale affects its size. With all
  // defaults and no parent the pivot lands at (540, 960), giving a 100 x 100 rect at (490, 910).
  const Vec2 pivotPoint = anchorPoint + anchoredPosition * parentScale;
  const Vec2 sized = size * scale;
  return {pivotPoint.x - pivot.x * sized.x, pivotPoint.y - pivot.y * sized.y, sized.x, sized.y};
}

}  // namespace engine
