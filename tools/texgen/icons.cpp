// Icons are drawn at 256 px with bold shapes and a darker outline so that they still read at
// 48 px on a phone and over any sky colour.
#include "tools/texgen/icons.h"

#include <cmath>

namespace texgen {

namespace {

constexpr float kPi = 3.14159265f;

std::vector<float> StarPoints(float cx, float cy, float outer, float inner) {
  std::vector<float> v;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? inner : outer;
    v.push_back(cx + std::cos(a) * r);
    v.push_back(cy + std::sin(a) * r);
  }
  return v;
}

// A slice of a disc of radius `r` about (cx, cy), centred on direction `middle` (radians from up,
// clockwise) and `half` wide either way; shrunk by `gap` pixels on every side.
float Wedge(float x, float y, float cx, float cy, float r, float middle, float half, float gap) {
  const float px = x - cx, py = cy - y;  // y up
  // Turned so the slice's middle points up.
  const float ux = px * std::cos(middle) - py * std::sin(middle);
  const float uy = px * std::sin(middle) + py * std::cos(middle);
  const float right = ux * std::cos(half) - uy * std::sin(half);
  const float left = -ux * std::cos(half) - uy * std::sin(half);
  return std::fmax(std::fmax(right, left), std::hypot(px, py) - r) + gap;
}

}  // namespace

Paint WheelSegment() {
  Paint p(512, 512, {1, 1, 1, 0});
  // White so the scene tints it; a little darker towards the hub for depth.
  p.FillShaded([](float x, float y) { return Wedge(x, y, 256, 256, 250, 0, kPi / 8, 2.5f); },
               [](float x, float y) {
                 const float t = std::hypot(x - 256, y - 256) / 250;
                 return Rgba{0.8f + 0.2f * t, 0.8f + 0.2f * t, 0.8f + 0.2f * t, 1};
               });
  return p;
}

Paint WheelPointer() {
  Paint p(128, 160);
  const std::vector<float> tip{20, 40, 108, 40, 64, 150};
  p.Fill([&](float x, float y) { return std::fmin(Polygon(x, y, tip), Circle(x, y, 64, 44, 40)) - 6; },
         {1, 1, 1, 1});
  p.Fill([&](float x, float y) { return std::fmin(Polygon(x, y, tip), Circle(x, y, 64, 44, 40)); },
         Hsv(0.98f, 0.85f, 0.85f));
  p.Fill([](float x, float y) { return Circle(x, y, 64, 44, 14); }, {1, 1, 1, 0.9f});
  p.BleedEdges();
  return p;
}

Paint WheelIcon() {
  Paint p(256, 256);
  p.Fill([](float x, float y) { return Circle(x, y, 128, 128, 122); }, Hsv(0.12f, 0.85f, 0.95f));
  for (int i = 0; i < 8; ++i)
    p.Fill([i](float x, float y) { return Wedge(x, y, 128, 128, 106, i * kPi / 4, kPi / 8, 2); },
           Hsv(i / 8.0f, 0.75f, 0.9f));
  p.Fill([](float x, float y) { return Circle(x, y, 128, 128, 24); }, {1, 1, 1, 1});
  p.BleedEdges();
  return p;
}

Paint Gem() {
  Paint p(256, 256);
  const std::vector<float> outline{64, 40, 192, 40, 236, 96, 128, 224, 20, 96};
  const Rgba dark = Hsv(0.53f, 0.9f, 0.55f);
  p.Fill([&](float x, float y) { return Polygon(x, y, outline) - 6; }, dark);
  // Facets: a light crown, mid sides, a deep point.
  p.Fill([&](float x, float y) { return Polygon(x, y, outline); }, Hsv(0.52f, 0.8f, 0.85f));
  p.Fill(
      [&](float x, float y) {
        return Polygon(x, y, {64, 40, 192, 40, 236, 96, 20, 96});
      },
      Hsv(0.5f, 0.45f, 1));
  p.Fill(
      [&](float x, float y) {
        return Polygon(x, y, {92, 40, 164, 40, 180, 96, 76, 96});
      },
      Hsv(0.5f, 0.2f, 1));
  p.Fill(
      [&](float x, float y) {
        return Polygon(x, y, {76, 96, 180, 96, 128, 224});
      },
      Hsv(0.53f, 0.85f, 0.95f));
  p.Fill([&](float x, float y) { return Circle(x, y, 96, 62, 9); }, {1, 1, 1, 0.9f});
  p.BleedEdges();
  return p;
}

Paint Star() {
  Paint p(256, 256);
  const auto outer = StarPoints(128, 136, 118, 50);
  p.Fill([&](float x, float y) { return Polygon(x, y, outer) - 4; }, Hsv(0.09f, 0.9f, 0.75f));
  p.Fill([&](float x, float y) { return Polygon(x, y, outer) + 4; }, Hsv(0.13f, 0.9f, 1));
  p.Fill([&](float x, float y) { return Polygon(x, y, StarPoints(128, 128, 74, 32)); },
         Hsv(0.15f, 0.55f, 1, 0.8f));
  p.BleedEdges();
  return p;
}

Paint Spinner() {
  Paint p(256, 256, {1, 1, 1, 0});
  for (int i = 0; i < 12; ++i) {
    const float a = -kPi / 2 + i * 2 * kPi / 12;
    const float cx = 128 + std::cos(a) * 92, cy = 128 + std::sin(a) * 92;
    // The tail fades behind the head, which leads clockwise.
    p.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 12 + i * 0.8f); },
           {1, 1, 1, 0.15f + 0.85f * i / 11});
  }
  return p;
}

Paint Present(int variant) {
  Paint p(256, 256);
  const float hue = std::fmod(0.0f + (variant - 1) * 0.17f, 1.0f);
  const Rgba box = Hsv(hue, 0.75f, 0.95f), lid = Hsv(hue, 0.8f, 1), ribbon = Hsv(hue + 0.5f, 0.6f, 1);
  const Rgba edge = Scale(box, 0.6f);
  p.Fill([](float x, float y) { return RoundedBox(x, y, 128, 166, 92, 74, 14) - 5; }, edge);
  p.Fill([](float x, float y) { return RoundedBox(x, y, 128, 166, 92, 74, 14); }, box);
  p.Fill([](float x, float y) { return RoundedBox(x, y, 128, 94, 106, 26, 12) - 5; }, edge);
  p.Fill([](float x, float y) { return RoundedBox(x, y, 128, 94, 106, 26, 12); }, lid);
  p.Fill([](float x, float y) { return RoundedBox(x, y, 128, 160, 18, 86, 4); }, ribbon);
  // The bow: two loops and a knot.
  for (const float side : {-1.0f, 1.0f})
    p.Fill([&](float x, float y) { return std::fabs(Circle(x, y, 128 + side * 34, 52, 26)) - 9; }, ribbon);
  p.Fill([](float x, float y) { return Circle(x, y, 128, 62, 16); }, Scale(ribbon, 0.85f));
  p.BleedEdges();
  return p;
}

}  // namespace texgen
