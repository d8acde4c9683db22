// LineNode: one track object of a level row, as the level text describes it. The generator
// turns it into a pooled element; `partId` and `modeId` let a lost run name the part it met.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "gameplay/level/beat_type.h"

namespace vok::application::level {

struct LineNode {
  std::int32_t decorationGroupIndex = 0;  // 0, 1, 2: decoration group; 3 and above: shape template
  std::int32_t decorationIndex = -1;      // -1: the level's current random decoration
  std::int32_t decorationSubIndex = 0;    // shape variant; -1: the fixed shape pool
  bool isGroup = false;                   // unit scale; the rotation turns the whole group
  engine::Vec3 scale{0.0f};               // all zero: keep scale 1
  engine::Vec3 rotate{0.0f};              // degrees about x, y, z
  engine::Vec3 position{0.0f};            // x, z: offset from the cell; y: height
  engine::Vec3 velocity{0.0f};            // speed along x and z of a moving decoration
  engine::Vec3 move{0.0f};                // half-width of its patrol along x and z
  float x = 0.0f;                         // column, from 0 at the left
  std::int32_t decorationType = 0;        // colour role: 0 friend, 1 enemy, 2 either at random
  BeatType beatType = BeatType::NONE;
  std::int32_t partId = -1;  // part the row came from; -1 outside any part
  std::int32_t modeId = -1;  // difficulty group of that part

  bool operator==(const LineNode&) const = default;
};

}  // namespace vok::application::level
