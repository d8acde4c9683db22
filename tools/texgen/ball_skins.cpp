// Ball designs: bands, segments, dots, checks, zigzags and spirals in saturated colours. Hues
// step by the golden ratio so neighbouring indexes never look alike. No light is baked in:
// the renderer shades the ball.
#include "tools/texgen/ball_skins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace texgen {

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.12f, 0.1f, 0.16f, 1};

float HueOf(int index) {
  return std::fmod(0.57f + index * 0.618034f, 1.0f);
}

struct Point3 {
  float x, y, z;
};

Point3 OnSphere(float u, float v) {
  const float lat = (0.5f - v) * kPi, lon = u * 2 * kPi;
  return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

// Angular distance to the nearest of n points spread evenly over the sphere.
float NearestSpread(const Point3& p, int n) {
  float best = 10;
  for (int i = 0; i < n; ++i) {
    const float y = 1 - 2 * (i + 0.5f) / n, r = std::sqrt(1 - y * y), a = i * 2.39996323f;
    const float dot = p.x * r * std::cos(a) + p.y * y + p.z * r * std::sin(a);
    best = std::min(best, std::acos(std::clamp(dot, -1.0f, 1.0f)));
  }
  return best;
}

float Smooth(float edge, float width, float x) {
  return std::clamp((x - edge) / width + 0.5f, 0.0f, 1.0f);
}

Rgba Design(int design, const Rgba& a, const Rgba& b, float u, float v) {
  const float lat = (0.5f - v) * kPi, lon = u * 2 * kPi;
  switch (design) {
    case 0:  // solid with a white belt
      return Mix(a, kWhite, 1 - Smooth(0.2f, 0.02f, std::fabs(lat)));
    case 1:  // latitude bands
      return Mix(a, b, Smooth(0.5f, 0.06f, std::fabs(std::fmod(lat / kPi * 5 + 10.25f, 1.0f) - 0.5f) * 2));
    case 2: {  // segments with white caps
      const int segment = static_cast<int>(u * 6) % 2;
      return Mix(segment ? a : b, kWhite, Smooth(1.15f, 0.03f, std::fabs(lat)));
    }
    case 3:  // dots
      return Mix(b, a, Smooth(0.3f, 0.02f, NearestSpread(OnSphere(u, v), 24)));
    case 4: {  // checks
      const int check = (static_cast<int>(u * 12) + static_cast<int>(v * 6)) % 2;
      return check ? a : b;
    }
    case 5:  // halves with an ink seam
      return Mix(Mix(a, b, u < 0.5f ? 0.0f : 1.0f), kInk,
                 1 - Smooth(0.02f, 0.01f, std::min(std::fabs(u - 0.5f), std::min(u, 1 - u))));
    case 6: {  // zigzag belt
      const float zig = 0.25f * (std::fabs(std::fmod(lon / kPi * 4, 2.0f) - 1) * 2 - 1);
      return Mix(a, b, 1 - Smooth(0.22f, 0.03f, std::fabs(lat - zig)));
    }
    case 7:  // spiral
      return Mix(a, b, Smooth(0.5f, 0.04f, std::fmod(u * 3 + v * 2, 1.0f) < 0.5f ? 1.0f : 0.0f));
    case 8: {  // sparkles on a deep gradient
      const Rgba deep = Mix(Scale(a, 0.45f), a, v);
      return Mix(deep, kWhite, 1 - Smooth(0.09f, 0.02f, NearestSpread(OnSphere(u, v), 40)));
    }
    default: {  // seams over a warm ball
      const float seam = std::min(std::fabs(std::sin(lon * 2)) * std::cos(lat), std::fabs(lat));
      return Mix(a, kInk, 1 - Smooth(0.04f, 0.02f, seam));
    }
  }
}

}  // namespace

Paint BallSkin(int index) {
  Paint p(512, 256);
  if (index == kRandomIndex) {
    p.Shade([](float u, float v) {
      const float lat = (0.5f - v) * kPi;
      return Mix(Hsv(std::floor(u * 12) / 12, 0.8f, 1), kWhite, 1 - Smooth(1.2f, 0.03f, std::fabs(lat)));
    });
    return p;
  }
  const int n = index - kRandomIndex - 1;
  const Rgba a = Hsv(HueOf(n), 0.78f, 1.0f);
  const Rgba b = Hsv(HueOf(n) + 0.12f, 0.55f, 0.98f);
  const int design = ((n % 10) + 10) % 10;
  p.Shade([&](float u, float v) { return Design(design, a, b, u, v); });
  return p;
}

// A plate is drawn as a track tile seen from the camera: its top face tilted away (narrower at the
// back), with its front edge below, so the store shows it as it lies on the track.
Paint PlatePicture(int index) {
  Paint p(256, 256, {0, 0, 0, 0});
  const bool random = index == kRandomIndex;
  const int n = index - kRandomIndex - 1;
  const Rgba base = random ? Hsv(0, 0, 0.95f) : Hsv(HueOf(n) + 0.3f, 0.45f, 0.97f);
  const Rgba line = random ? kInk : Hsv(HueOf(n) + 0.3f, 0.75f, 0.75f);
  constexpr float kBack = 48, kFront = 196, kBackHalf = 78, kFrontHalf = 120, kEdge = 26;
  const std::vector<float> top{128 - kBackHalf,  kBack,  128 + kBackHalf,  kBack,
                               128 + kFrontHalf, kFront, 128 - kFrontHalf, kFront};
  const std::vector<float> front{128 - kFrontHalf, kFront,         128 + kFrontHalf, kFront,
                                 128 + kFrontHalf, kFront + kEdge, 128 - kFrontHalf, kFront + kEdge};
  // The pattern in the tile's own 256 x 256 coordinates, whatever the tilt.
  const auto pattern = [&](float tx, float ty) {
    if (random) return Hsv(std::floor((tx + ty) / 512 * 8) / 8, 0.55f, 1);
    const int style = ((n % 4) + 4) % 4;
    float mark = 0;
    if (style == 0) mark = std::fmod(tx + ty, 48.0f) < 18 ? 1.0f : 0.0f;
    if (style == 1) mark = (static_cast<int>(tx / 32) + static_cast<int>(ty / 32)) % 2;
    if (style == 2) mark = Circle(std::fmod(tx, 48.0f), std::fmod(ty, 48.0f), 24, 24, 9) < 0 ? 1.0f : 0.0f;
    if (style == 3) mark = std::fabs(std::fmod(ty, 40.0f) - 20) < 5 ? 1.0f : 0.0f;
    return Mix(base, line, mark * 0.6f);
  };
  p.Fill([&](float x, float y) { return Polygon(x, y, front); }, Scale(line, 0.6f));
  p.FillShaded([&](float x, float y) { return Polygon(x, y, top); },
               [&](float x, float y) {
                 const float v = std::clamp((y - kBack) / (kFront - kBack), 0.0f, 1.0f);
                 const float half = kBackHalf + (kFrontHalf - kBackHalf) * v;
                 const float u = std::clamp((x - 128) / half * 0.5f + 0.5f, 0.0f, 1.0f);
                 // Farther rows read a little darker, as the track does.
                 return Scale(pattern(u * 256, v * 256), 0.85f + 0.15f * v);
               });
  // A darker rim gives the tile an edge on any background.
  p.Fill([&](float x, float y) { return std::fabs(Polygon(x, y, top) + 3) - 3; }, Scale(line, 0.7f));
  p.BleedEdges();
  return p;
}

}  // namespace texgen
