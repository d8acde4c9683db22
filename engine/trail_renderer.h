// TrailRenderer: a ribbon left behind a moving object; the renderer keeps the points.
#pragma once

#include <deque>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class TrailRenderer final : public Component {
 public:
  float time = 0.4f;  // seconds a point lives
  float width = 0.4f;
  Color color = Color::White();
  bool emitting = true;

  void Clear() { points.clear(); }

  struct Point {
    Vec3 position;
    double born;
  };
  std::deque<Point> points;  // appended by the renderer's trail update
};

}  // namespace engine
