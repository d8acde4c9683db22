// Transform: every GameObject's local position, rotation and scale, and its world matrix.
// RectTransform: the extra layout of interface objects, in design units (portrait 1080 x 1920).
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Transform final : public Component {
 public:
  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};

  [[nodiscard]] Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  [[nodiscard]] Mat4 LocalMatrix() const;
  // Parent chain applied; computed on demand (trees here are shallow).
  [[nodiscard]] Mat4 WorldMatrix() const;
  [[nodiscard]] Vec3 position() const;
  void SetPosition(const Vec3& world);
  [[nodiscard]] Quat rotation() const;
  void SetRotation(const Quat& world);
  [[nodiscard]] Vec3 lossyScale() const;
  [[nodiscard]] Vec3 Forward() const { return rotation() * Vec3(0, 0, 1); }
};

// Rect in design units: x, y of the lower-left corner, then width and height; y grows upwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  [[nodiscard]] Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const Rect&) const = default;
};

// Anchored layout: the pivot of this rect sits at `anchoredPosition` from the anchor point of
// the parent's rect (anchor 0..1 in each axis). A root rect spans the design canvas.
class RectTransform final : public Component {
 public:
  static constexpr float kDesignWidth = 1080;
  static constexpr float kDesignHeight = 1920;

  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 size{100, 100};

  // The rect in canvas design units, with the scale of this and every parent rect applied.
  [[nodiscard]] Rect WorldRect() const;
};

}  // namespace engine
