// Letterbox: fits the portrait design canvas (1080 x 1920) into a window of any size, keeping
// its aspect, and converts between window pixels and design units.
#pragma once

#include "engine/math.h"

namespace engine {

struct Letterbox {
  float scale = 1;    // window pixels per design unit
  Vec2 offset{0, 0};  // window pixels from the top-left corner to the canvas' top-left corner
  Vec2 window{0, 0};  // window size in pixels

  static Letterbox Fit(Vec2 windowPixels, Vec2 design = {1080, 1920});
  // Window pixels (origin top-left, y down) to design units (origin lower-left, y up).
  [[nodiscard]] Vec2 ToDesign(Vec2 pixels) const;
  [[nodiscard]] Vec2 ToPixels(Vec2 design) const;
  Vec2 design{1080, 1920};
};

}  // namespace engine
