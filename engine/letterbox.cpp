// Letterbox arithmetic: the design canvas scaled to fit the window, centred, aspect kept.
#include "engine/letterbox.h"

#include <algorithm>

namespace engine {

// Fit picks one scale and a centring offset; ToDesign and ToPixels use them to undo each other,
// flipping y against the design height.
Letterbox Letterbox::Fit(Vec2 windowPixels, Vec2 designSize) {
  Letterbox box;
  box.window = windowPixels;
  box.design = designSize;
  if (windowPixels.x <= 0 || windowPixels.y <= 0 || designSize.x <= 0 || designSize.y <= 0) {
    box.scale = 1;
    return box;
  }
  // A 1920 x 1080 window with the 1080 x 1920 canvas gives scale 0.5625 and offset (656.25, 0).
  box.scale = std::min(windowPixels.x / designSize.x, windowPixels.y / designSize.y);
  box.offset = (windowPixels - designSize * box.scale) * 0.5f;
  return box;
}

Vec2 Letterbox::ToDesign(Vec2 pixels) const {
  const Vec2 local = (pixels - offset) / scale;
  return {local.x, design.y - local.y};
}

Vec2 Letterbox::ToPixels(Vec2 d) const {
  return offset + Vec2(d.x, design.y - d.y) * scale;
}

}  // namespace engine
