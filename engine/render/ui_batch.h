// UiBatch: the vertices of one frame's interface, built on the CPU: rounded and filled
// rectangles, pictures and glyph quads, merged into draws that share a texture. Needs no GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/render/font.h"
#include "engine/transform.h"

namespace engine {

struct UiVertex {
  Vec2 position;  // design units, y up
  Vec2 uv;
  Vec4 color;
  Vec2 local;  // from the rect's centre, design units, before rotation
  Vec4 shape;  // half width, half height, corner radius, radial fill (-1 for none)
  float kind;  // 0 picture or plain, 1 text
};

// 2D placement of an interface subtree: rotations of rect objects about their pivots.
struct UiPlacement {
  Vec2 column0{1, 0}, column1{0, 1}, translation{0, 0};
  [[nodiscard]] Vec2 Apply(Vec2 p) const { return column0 * p.x + column1 * p.y + translation; }
  [[nodiscard]] UiPlacement Then(const UiPlacement& inner) const;  // this after inner
  [[nodiscard]] static UiPlacement RotationAbout(Vec2 pivot, float radians);
};

class UiBatch {
 public:
  struct Draw {
    std::uint32_t texture;  // renderer's texture handle; 0 for plain
    std::uint32_t first, count;
  };

  void Clear();
  // An image: fill cuts the rect (HORIZONTAL from the left, VERTICAL from the bottom) or masks
  // it clockwise from the top (RADIAL). Nothing is added when it would draw nothing.
  void AddImage(const Rect& rect, const Image& image, float alpha, std::uint32_t texture,
                const UiPlacement& place);
  void AddGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, float alpha, std::uint32_t texture,
                 const UiPlacement& place, Vec2 offset = {0, 0});

  [[nodiscard]] const std::vector<UiVertex>& vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<Draw>& draws() const { return draws_; }

 private:
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color, Vec2 center, Vec4 shape, float kind,
               std::uint32_t texture, const UiPlacement& place);
  std::vector<UiVertex> vertices_;
  std::vector<Draw> draws_;
};

}  // namespace engine
