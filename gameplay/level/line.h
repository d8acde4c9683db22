// Line: one row of a level, left to right, empty cells left out.
#pragma once

#include <vector>

#include "gameplay/level/line_node.h"

namespace vok::application::level {

struct Line {
  std::vector<LineNode> data;
  float z = 0.0f;  // text line number from the top of the level text; not used for layout
};

}  // namespace vok::application::level
