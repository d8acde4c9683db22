// Colour and rotation helpers of engine/math.h.
#include "engine/math.h"

#include <cctype>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Mixes and parses colours and converts between Euler angles in degrees and quaternions. Lerp does
// not clamp t, so values outside 0..1 extrapolate. The two rotation functions share one order, y *
// x * z, and must change together.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "#FF8000" gives 1, 128 / 255 = about 0.502, and 0; alpha keeps its initial 1 unless eight
    // digits are given.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Quat QuatFromEulerDegrees(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // Applied to a vector, z turns first, then x, then y.
  return qy * qx * qz;
}

Vec3 EulerDegreesFromQuat(const Quat& q) {
  // Inverse of y * x * z: read the rotated basis.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  const float sx = -m[2][1];
  float x, y, z;
  // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y carries
  // the whole turn.
  if (sx > 0.99999f || sx < -0.99999f) {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  Vec3 d = glm::degrees(Vec3(x, y, z));
  // Negative angles wrap, so -90 becomes 270.
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360;
  return d;
}

}  // namespace engine
