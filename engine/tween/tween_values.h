// Values and limits the tween manager's files share: every tweened value travels as a Vec4, and
// the time limits that keep frame-rounded tweens ending where they should. Internal to
// engine/tween.
#pragma once

#include <limits>
#include <type_traits>

#include "engine/math.h"

namespace engine::tween_detail {

inline constexpr float kToEnd = std::numeric_limits<float>::infinity();
// Frame deltas are sums of rounded floats: a 1 s tween must still end in its 60th frame at 60 Hz.
inline constexpr float kTimeEpsilon = 1e-5f;
// Loops one Advance may play: only an absurd time scale or delta on a short endless tween gets there.
inline constexpr int kMaxLoopsPerAdvance = 10000;

inline Vec4 ToVec4(float v) {
  return {v, 0, 0, 0};
}
inline Vec4 ToVec4(Vec2 v) {
  return {v, 0, 0};
}
inline Vec4 ToVec4(Vec3 v) {
  return {v, 0};
}
inline Vec4 ToVec4(Vec4 v) {
  return v;
}
inline Vec4 ToVec4(Color c) {
  return {c.r, c.g, c.b, c.a};
}
inline Vec4 ToVec4(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat AsQuat(const Vec4& v) {
  return {v.w, v.x, v.y, v.z};
}

template <class T>
inline T FromVec4(const Vec4& v) {
  if constexpr (std::is_same_v<T, float>) return v.x;
  if constexpr (std::is_same_v<T, Vec2>) return Vec2(v);
  if constexpr (std::is_same_v<T, Vec3>) return Vec3(v);
  if constexpr (std::is_same_v<T, Vec4>) return v;
  if constexpr (std::is_same_v<T, Color>) return Color{v.x, v.y, v.z, v.w};
  if constexpr (std::is_same_v<T, Quat>) return AsQuat(v);
}

// Moves `value` on by the change from `before` to `after`.
inline Vec4 Shifted(const Vec4& value, const Vec4& before, const Vec4& after, bool quaternion) {
  if (!quaternion) return value + (after - before);
  return ToVec4(glm::normalize(AsQuat(after) * glm::inverse(AsQuat(before)) * AsQuat(value)));
}

}  // namespace engine::tween_detail
