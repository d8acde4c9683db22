// Material: the colour and picture a renderer draws a mesh with.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {

struct Material {
  enum class Pattern { NONE = 0, STRIPES = 1, DOTS = 2 };  // surface marks beyond hue
  Color color = Color::White();
  std::string texture;  // resource path, empty for none
  Pattern pattern = Pattern::NONE;
  float emission = 0;  // 0..1, glow on beats
  bool operator==(const Material&) const = default;
};

}  // namespace engine
