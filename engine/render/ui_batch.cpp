// Interface geometry. Rounded corners and radial fills are left to the fragment shader (signed
// distance and angle), so every element is still one quad and the whole screen a few draws.
#include "engine/render/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The result satisfies out.Apply(p) == Apply(inner.Apply(p)), so the order matters. If this moves
// by (10, 0) and inner is a quarter turn about the origin, (1, 0) goes to (0, 1) and then to (10,
// 1).
UiPlacement UiPlacement::Then(const UiPlacement& inner) const {
  UiPlacement out;
  out.column0 = column0 * inner.column0.x + column1 * inner.column0.y;
  out.column1 = column0 * inner.column1.x + column1 * inner.column1.y;
  out.translation = Apply(inner.translation);
  return out;
}

UiPlacement UiPlacement::RotationAbout(Vec2 pivot, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  UiPlacement r;
  r.column0 = {c, s};
  r.column1 = {-s, c};
  // Chosen so that Apply(pivot) gives pivot back. For pivot (2, 0) and a quarter turn the
  // translation is (2, -2), and (0, 2) + (2, -2) is (2, 0) again.
  r.translation = pivot - r.column0 * pivot.x - r.column1 * pivot.y;
  return r;
}

// Both lists must empty together, since draws_ holds offsets into vertices_.
void UiBatch::Clear() {
  vertices_.clear();
  draws_.clear();
}

void UiBatch::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color, Vec2 center, Vec4 shape,
                      float kind, std::uint32_t texture, const UiPlacement& place) {
  // A quad joins the last draw only, never an earlier one with the same texture, because that
  // would change what overlaps what. Textures A, B, A therefore make three draws.
  if (draws_.empty() || draws_.back().texture != texture)
    draws_.push_back({texture, static_cast<std::uint32_t>(vertices_.size()), 0});
  const auto corner = [&](float x, float y, float u, float v) {
    const Vec2 p{x, y};
    // The placement moves the position alone; the local coordinate is taken before it, so corners
    // and fills turn with the element.
    return UiVertex{place.Apply(p), {u, v}, color, p - center, shape, kind};
  };
  const UiVertex a = corner(min.x, min.y, uvMin.x, uvMin.y);
  const UiVertex b = corner(max.x, min.y, uvMax.x, uvMin.y);
  const UiVertex c = corner(max.x, max.y, uvMax.x, uvMax.y);
  const UiVertex d = corner(min.x, max.y, uvMin.x, uvMax.y);
  // Two triangles share the diagonal from a to c. Draws are not indexed, hence six vertices per
  // quad.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  draws_.back().count += 6;
}

void UiBatch::AddImage(const Rect& rect, const Image& image, float alpha, std::uint32_t texture,
                       const UiPlacement& place) {
  const float a = image.color.a * alpha;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  if (image.fill != Image::Fill::NONE && fill <= 0) return;
  Vec2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
  Vec2 uvMax{1, 1};
  if (image.fill == Image::Fill::HORIZONTAL) {
    // The texture range is cut with the rectangle, so the picture is cropped, not squeezed: width
    // 200 at fill 0.25 shows its left 50 units with u up to 0.25.
    max.x = rect.x + rect.width * fill;
    uvMax.x = fill;
  } else if (image.fill == Image::Fill::VERTICAL) {
    max.y = rect.y + rect.height * fill;
    uvMax.y = fill;
  }
  // The shape keeps the uncut size and centre, so a half-full bar has rounded corners at its start
  // and a straight cut at its end.
  const Vec2 half{rect.width / 2, rect.height / 2};
  // A radius above the shorter half side is capped: 100 by 40 with radius 30 gets 20, a pill. The
  // early return on empty sizes keeps the upper bound above zero.
  const float radius = std::clamp(image.cornerRadius, 0.0f, std::min(half.x, half.y));
  const float radial = image.fill == Image::Fill::RADIAL ? fill : -1.0f;
  AddQuad(min, max, {0, 0}, uvMax, {image.color.r, image.color.g, image.color.b, a}, rect.Center(),
          {half.x, half.y, radius, radial}, 0, texture, place);
}

void UiBatch::AddGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, float alpha, std::uint32_t texture,
                        const UiPlacement& place, Vec2 offset) {
  // The centre passed below includes the offset, so a shifted shadow has the same local
  // coordinates as its letters.
  const float a = color.a * alpha;
  if (a <= 0) return;
  for (const GlyphQuad& g : glyphs)
    // Atlas rows run downwards: the quad's bottom takes the glyph's lower texel edge.
    AddQuad(g.min + offset, g.max + offset, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y},
            {color.r, color.g, color.b, a}, (g.min + g.max) * 0.5f + offset, {0, 0, 0, -1}, 1, texture,
            place);
}

}  // namespace engine
