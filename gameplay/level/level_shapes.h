// The shape templates that cells of decoration group 3 and above name: the local places of
// each template's children. The scene builds its templates from this table and the content
// check measures shapes with it, so the two cannot drift apart.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vok::application::level {

// A child's place relative to the shape's cell, in cells: x across the track, z along it
// (positive z is further ahead of the ball). Children sit in the shape's row or ahead of it.
struct ShapeChild {
  float x = 0.0f;
  float z = 0.0f;
};

struct ShapeTemplate {
  std::string_view name;
  std::span<const ShapeChild> children;
};

namespace shape_children {
inline constexpr ShapeChild kBar[] = {{-1, 0}, {0, 0}, {1, 0}};
inline constexpr ShapeChild kColumn[] = {{0, 0}, {0, 1}, {0, 2}};
inline constexpr ShapeChild kSquare[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
inline constexpr ShapeChild kDiagonal[] = {{0, 0}, {1, 1}, {2, 2}};
inline constexpr ShapeChild kChevron[] = {{-1, 0}, {0, 1}, {1, 0}};
}  // namespace shape_children

// Template t is the shape of decorationGroupIndex 3 + t.
inline constexpr std::array<ShapeTemplate, 5> kShapeTemplates = {{
    {"bar", shape_children::kBar},
    {"column", shape_children::kColumn},
    {"square", shape_children::kSquare},
    {"diagonal", shape_children::kDiagonal},
    {"chevron", shape_children::kChevron},
}};

inline constexpr int kFirstShapeGroup = 3;

}  // namespace vok::application::level
