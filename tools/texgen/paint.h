// Paint: a small RGBA picture with anti-aliased shapes drawn from signed distances, which is
// all the generated pictures need; saved as PNG through stb_image_write.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace texgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba Hsv(float hue, float saturation, float value, float alpha = 1);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float k);  // brightness, alpha kept

class Paint {
 public:
  Paint(int width, int height, Rgba fill = {0, 0, 0, 0});
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  // Every pixel from a function of its centre in 0..1 (u right, v down).
  void Shade(const std::function<Rgba(float u, float v)>& colour);
  // Paints colour where distance(x, y) < 0 (pixels, y down), with a one-pixel soft edge.
  void Fill(const std::function<float(float x, float y)>& distance, const Rgba& colour);
  // Same, with the colour picked per pixel.
  void FillShaded(const std::function<float(float x, float y)>& distance,
                  const std::function<Rgba(float x, float y)>& colour);
  // Transparent pixels take the colour of their opaque neighbours, so filtering never shows
  // dark fringes around a shape.
  void BleedEdges();
  bool Save(const std::string& path) const;

 private:
  void Blend(int x, int y, const Rgba& c, float coverage);
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Signed distances (negative inside), pixels.
float Circle(float x, float y, float cx, float cy, float r);
float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float Polygon(float x, float y, const std::vector<float>& xy);  // x0, y0, x1, y1, ...

}  // namespace texgen
