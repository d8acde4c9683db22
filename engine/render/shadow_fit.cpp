// The light box is the tight bounds of the view slice in light space. Snapping its corner to the
// texel grid keeps each world point on the same texel from frame to frame as the camera glides.
#include "engine/render/shadow_fit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

std::array<Vec3, 8> FrustumCorners(const Mat4& cameraWorld, float fieldOfViewDegrees, float aspect,
                                   float nearDistance, float farDistance) {
  const float t = std::tan(glm::radians(fieldOfViewDegrees) / 2);
  std::array<Vec3, 8> out;
  int i = 0;
  for (const float d : {nearDistance, farDistance})
    for (const float sy : {-1.0f, 1.0f})
      for (const float sx : {-1.0f, 1.0f})
        out[i++] = Vec3(cameraWorld * Vec4(sx * t * d * aspect, sy * t * d, d, 1));
  return out;
}

ShadowFrame FitShadowFrame(const std::array<Vec3, 8>& corners, Vec3 lightDirection, int mapSize,
                           float casterReach) {
  const Vec3 dir = glm::normalize(lightDirection);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // A fixed light-space basis (not centred on the slice) is what makes texel snapping work.
  const Mat4 view = glm::lookAtRH(Vec3(0), dir, up);
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& c : corners) {
    const Vec3 p = Vec3(view * Vec4(c, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float texels = static_cast<float>(mapSize > 1 ? mapSize : 2);
  // Texel size rounded up to an eighth of an octave, so slight turns of the camera keep the
  // same grid; one spare texel leaves room for the corner's snap.
  const auto quantise = [](float v) { return std::exp2(std::ceil(std::log2(std::max(v, 1e-6f)) * 8) / 8); };
  const Vec2 step{quantise((hi.x - lo.x) / (texels - 1)), quantise((hi.y - lo.y) / (texels - 1))};
  const Vec2 corner = glm::floor(Vec2(lo.x, lo.y) / step) * step;
  const Vec2 far = corner + step * texels;
  // In a right-handed view the visible z is negative: near is -hi.z (towards the light).
  const Mat4 projection = glm::orthoRH_NO(corner.x, far.x, corner.y, far.y, -hi.z - casterReach, -lo.z);
  return {view, projection, projection * view};
}

}  // namespace engine
