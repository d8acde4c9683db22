// Shadow fitting: the light's orthographic box around the slice of the camera's view that shows
// the track, snapped to whole shadow-map texels so shadows do not crawl while the camera moves.
#pragma once

#include <array>

#include "engine/math.h"

namespace engine {

struct ShadowFrame {
  Mat4 view{1};
  Mat4 projection{1};
  Mat4 viewProjection{1};
};

// World corners of the camera frustum between nearDistance and farDistance. The camera looks
// along +z of cameraWorld (rotation and translation only) with +y up and +x to the right.
[[nodiscard]] std::array<Vec3, 8> FrustumCorners(const Mat4& cameraWorld, float fieldOfViewDegrees,
                                                 float aspect, float nearDistance, float farDistance);

// lightDirection is where the light travels (normalised here). casterReach extends the box
// towards the light, so that objects above the slice still cast into it.
[[nodiscard]] ShadowFrame FitShadowFrame(const std::array<Vec3, 8>& corners, Vec3 lightDirection, int mapSize,
                                         float casterReach);

}  // namespace engine
