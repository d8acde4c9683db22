// Shape painting by coverage from signed distances: cheap, resolution independent and smooth.
#include "tools/texgen/paint.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace texgen {

// Paints shapes into a buffer of float RGBA pixels whose colour is not multiplied by alpha. Shade
// overwrites the whole picture, while Fill and FillShaded turn a signed distance, negative inside,
// into coverage and let Blend lay the colour over what is there, so later shapes cover earlier
// ones. Circle, RoundedBox and Polygon supply such distances. BleedEdges belongs after the last
// fill and before Save, which converts to bytes. Hues wrap around, so callers may pass values
// outside 0 to 1.
Rgba Hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  // A tiny negative hue can round to exactly 1 when wrapped; the remainder brings sector 6 back to
  // 0.
  const int sector = static_cast<int>(h * 6) % 6;
  switch (sector) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha is left alone, so darkening a colour does not make it more transparent.
Rgba Scale(const Rgba& c, float k) {
  return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

Paint::Paint(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Paint::Shade(const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<size_t>(y) * width_ + x] = colour((x + 0.5f) / width_, (y + 0.5f) / height_);
}

// Does not check x and y; the caller must keep them inside the picture.
void Paint::Blend(int x, int y, const Rgba& c, float coverage) {
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  const float a = c.a * coverage;
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  // Dividing by outA keeps colours pure at soft edges: white at coverage 0.5 over a clear black
  // pixel gives 0.5 / 0.5 = 1, still white, with alpha 0.5.
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Paint::Fill(const std::function<float(float, float)>& distance, const Rgba& colour) {
  FillShaded(distance, [&](float, float) { return colour; });
}

void Paint::FillShaded(const std::function<float(float, float)>& distance,
                       const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Distances must be in pixels for the edge to be one pixel wide: -0.5 gives full coverage, 0
      // gives half and 0.5 gives none.
      const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, colour(px, py), coverage);
    }
}

void Paint::BleedEdges() {
  for (int pass = 0; pass < 4; ++pass) {
    // Reads come from pixels_ and writes go to the copy, so the scan order does not affect a pass.
    std::vector<Rgba> next = pixels_;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        Rgba& p = next[static_cast<size_t>(y) * width_ + x];
        if (p.a > 0.5f) continue;
        float r = 0, g = 0, b = 0, w = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const Rgba& n = pixels_[static_cast<size_t>(ny) * width_ + nx];
            r += n.r * n.a, g += n.g * n.a, b += n.b * n.a, w += n.a;
          }
        // Only the colour changes. Nearly clear pixels take their neighbours' alpha-weighted
        // average, so texture filtering does not pull an unrelated colour into the edge.
        if (w > 0 && p.a < 0.02f) p = {r / w, g / w, b / w, p.a};
      }
    pixels_ = std::move(next);
  }
}

bool Paint::Save(const std::string& path) const {
  std::vector<unsigned char> bytes(pixels_.size() * 4);
  const auto byte = [](float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    bytes[i * 4] = byte(pixels_[i].r);
    bytes[i * 4 + 1] = byte(pixels_[i].g);
    bytes[i * 4 + 2] = byte(pixels_[i].b);
    bytes[i * 4 + 3] = byte(pixels_[i].a);
  }
  return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// The radius must not exceed either half size. With halves of 10 and radius 2, a point 13 right of
// the centre has qx = 5 and qy = -8, giving 5 + 0 - 2 = 3.
float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
  const float qx = std::fabs(x - cx) - halfW + radius, qy = std::fabs(y - cy) - halfH + radius;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Takes x, y pairs in either winding and joins the last corner to the first. Neighbouring corners
// must differ, since the squared edge length is a divisor. An empty list counts as far outside.
float Polygon(float x, float y, const std::vector<float>& v) {
  const size_t n = v.size() / 2;
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
    const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    // Each edge crossed to the right of the point flips inside. Level edges fail the first test,
    // so ey is not zero in the division.
    if ((yi > y) != (yj > y) && x < xi + (y - yi) * ex / ey) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace texgen
