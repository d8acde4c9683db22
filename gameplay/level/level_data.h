// LevelData: a parsed level, the rows in the order the ball meets them. The plate builder lays
// it out row by row.
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/level/line.h"

namespace vok::application::level {

struct LevelData {
  std::vector<Line> lines;  // lines[0] is the first row the ball meets
  std::int32_t width = 0;   // cells in the level text's first line (8 for composed levels)
  std::int32_t height = 0;  // text lines of the whole level text, markers and top line included
};

}  // namespace vok::application::level
