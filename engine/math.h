// Vector, quaternion and colour types of the engine: glm under short names, plus the few
// conversions (Euler degrees, hexadecimal colours) the game asks for.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA in 0..1; alpha 1 is opaque.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

Color Lerp(const Color& a, const Color& b, float t);

// "RRGGBB", "RRGGBBAA", with or without a leading '#'. Empty on anything else.
std::optional<Color> ParseHexColor(std::string_view text);

// Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat QuatFromEulerDegrees(const Vec3& degrees);
Vec3 EulerDegreesFromQuat(const Quat& q);

}  // namespace engine
