// Colour helpers of the environment: the HSV colours of the sky and the steering node, and the
// clamped skin lookup every track object colours itself by.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace vok::application::misc {

// h, s, v in 0..1 (h wraps); opaque.
[[nodiscard]] inline engine::Color HsvToRgb(float h, float s, float v) {
  h = h - std::floor(h);
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  const float scaled = h * 6;
  const int sector = static_cast<int>(scaled) % 6;
  const float f = scaled - std::floor(scaled);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

// The skin index in use, clamped to the skins there are (0 when there are none).
[[nodiscard]] inline int ClampSkinIndex(int index, int count) {
  return std::clamp(index, 0, std::max(count - 1, 0));
}

// Perceived brightness (Rec. 709 weights), for checking that enemies read darker than friends.
[[nodiscard]] inline float Luminance(const engine::Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace vok::application::misc
