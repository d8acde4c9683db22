// The plate's grid arithmetic: which pool a node draws from, where its column lies, how long the
// level is and where the finish line and the progress marks stand.
#pragma once

#include <algorithm>

#include "gameplay/level/line_node.h"

namespace vok::application::generators {

// Groups 0 and 1 are their own; group 2 and every shape draw from group 2.
[[nodiscard]] inline int DecorationGroupOf(const level::LineNode& node) {
  return node.decorationGroupIndex == 0 || node.decorationGroupIndex == 1 ? node.decorationGroupIndex : 2;
}

// The node's own decoration, or the stretch's random one clamped to the group's pools.
[[nodiscard]] inline int DecorationPoolIndex(const level::LineNode& node, int randomDecoration,
                                             int poolCount) {
  if (node.decorationIndex >= 0) return node.decorationIndex;
  return std::clamp(randomDecoration, 0, std::max(poolCount - 1, 0));
}

[[nodiscard]] inline float ColumnX(const level::LineNode& node, float stepX, float floorWidth) {
  return node.x * stepX - floorWidth * 0.5f;
}

// Whole units, as the counter measures progress.
[[nodiscard]] inline int LevelLength(float stepZ, int rows) {
  return static_cast<int>(stepZ * static_cast<float>(rows));
}

// Where the finish line waits before the last row is built.
[[nodiscard]] inline float FinishZ(float stepZ, int height) {
  return stepZ * static_cast<float>(height + 2);
}

// The progress marks skip the six empty rows and the top line of a composed level.
[[nodiscard]] inline float ProgressMarkZ(float stepZ, int height, float fraction) {
  const float e = stepZ * static_cast<float>(height - 7);
  return stepZ * 7 + e * fraction;
}

}  // namespace vok::application::generators
