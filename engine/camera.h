// Camera: how the renderer looks at the scene from its object's transform. One camera draws the
// 3D game; interface canvases are drawn above it.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 200;
  bool orthographic = false;
  float orthographicSize = 5;  // half height in world units
  Color backgroundColor{0.2f, 0.5f, 0.9f, 1};
  // Distance fog that hides the far edge of the built track; fogEnd 0 turns it off.
  float fogStart = 0;
  float fogEnd = 0;
  int depth = 0;  // the lowest depth is drawn first
};

}  // namespace engine
