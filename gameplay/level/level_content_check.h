// The static check of level content: every part of groups 0 to 2 and the built-in map read with
// the real parser and composer, and every part proven passable for the ball. The content tool
// and a test both run it over the shipped content.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level/level_composer.h"
#include "gameplay/level/level_data.h"

namespace engine {
class Resources;
}

namespace vok::application::level {

// The ball needs this many free adjacent cells to pass a row.
inline constexpr int kBallCells = 2;
inline constexpr int kTrackCells = 8;

// Contract of the passability model (keep it in step with the scene's templates):
// - Cell c of a row spans c - 0.5 to c + 0.5 across the track and the row spans its own length;
//   an object is centred on its cell plus its position offset, one cell times its scale
//   (unit scale when the scale is zero or the node is a group).
// - Friends (colour role 0) never block: the ball pushes them. Roles 1 and 2 block (2 may be
//   an enemy); any other role is refused, as its colour would be left to chance.
// - A pulse across (SCALE_X, SCALE_XY, or decoration 0 with any beat) widens it 1.5 times.
// - A rotated object blocks the circle of its half diagonal (it may spin); a moving one blocks
//   its whole patrol (velocity x or z not zero widens it by move x or z).
// - A shape blocks its template's children (level_shapes.h).
// - Rows connect when some pair of adjacent cells is free in both; within a row the ball may
//   slide along free cells.
struct PassabilityProblem {
  int row = 0;  // from 0, the row the ball meets first
  std::string what;
};
[[nodiscard]] std::vector<PassabilityProblem> FindWalls(const LevelData& part);

struct ContentCheckOptions {
  std::string partCountText{kDefaultPartCount};
  int minimumDescribedLevels = 50;
};

struct ContentReport {
  int partsChecked = 0;
  int levelsChecked = 0;
  std::vector<std::string> problems;  // each names the file and what is wrong with it
  [[nodiscard]] bool ok() const { return problems.empty(); }
};

// Checks one part's text (`name` is used in the problems).
void CheckPartText(std::string_view name, std::string_view text, ContentReport& report);
// Checks the parts "Parts/<g>/__<i>" for i from 0 to the part count of g, and the map "Levels/_0".
[[nodiscard]] ContentReport CheckContent(const engine::Resources& resources,
                                         const ContentCheckOptions& options);

}  // namespace vok::application::level
