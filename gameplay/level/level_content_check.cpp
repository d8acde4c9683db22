// The level content check. It errs on the blocking side (a rotated block counts as spinning,
// a moving one as everywhere on its patrol) so that what it passes, the ball can pass.
#include "gameplay/level/level_content_check.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/io/resources.h"
#include "gameplay/level/level_parser.h"
#include "gameplay/level/level_shapes.h"

namespace vok::application::level {
namespace {

// Blocks that only touch (two unit cubes side by side) do not overlap.
constexpr float kTouch = 0.05f;
// The number of places the ball can start within a row; a track of 5 cells and a ball 2 cells wide
// would give 4.
constexpr int kWindows = kTrackCells - kBallCells + 1;

using Row = std::array<bool, kTrackCells>;   // true: blocked
using Windows = std::array<bool, kWindows>;  // true: the ball fits at cells w .. w + kBallCells - 1

// Extents on the track plane, x in cells and z in rows. Whole numbers are centres, so cell 2 runs
// from 1.5 to 2.5.
struct Box {
  float x0, x1, z0, z1;
};

bool IsZero(const engine::Vec3& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Negative when the spans are apart and 0 when they just touch: 0 to 1 against 0.5 to 2 gives 0.5,
// against 2 to 3 it gives -1.
float Overlap(float a0, float a1, float b0, float b1) {
  return std::min(a1, b1) - std::max(a0, b0);
}

// Pulses across reach 1.5 times the scale; decoration 0 with any beat pulses both ways.
bool PulsesAcross(const LineNode& node) {
  if (node.beatType == BeatType::NONE) return false;
  return node.decorationIndex == 0 || node.beatType == BeatType::SCALE_X ||
         node.beatType == BeatType::SCALE_XY;
}

Box BoxAround(const LineNode& node, float cx, float cz, engine::Vec3 scale) {
  if (PulsesAcross(node)) scale.x *= 1.5f;
  float hx = std::abs(scale.x) * 0.5f;
  float hz = std::abs(scale.z) * 0.5f;
  // Half the diagonal covers the block at any angle about any axis; for a unit block that is about
  // 0.87 instead of 0.5.
  if (!IsZero(node.rotate)) hx = hz = glm::length(scale) * 0.5f;
  if (node.velocity.x != 0.0f) hx += std::abs(node.move.x);
  if (node.velocity.z != 0.0f) hz += std::abs(node.move.z);
  return {cx - hx, cx + hx, cz - hz, cz + hz};
}

// The places an enemy node can block; a shape past the known templates blocks nothing here
// (CheckPartText refuses it).
std::vector<Box> BlockingBoxes(const LineNode& node, int row) {
  const float cx = node.x + node.position.x;
  const float cz = static_cast<float>(row) + node.position.z;
  const engine::Vec3 unit{1.0f};
  if (node.decorationGroupIndex < kFirstShapeGroup) {
    // A scale of zero stands for unit size, here and for shapes below; a grouped node takes unit
    // size whatever its scale says.
    const bool unitScale = node.isGroup || IsZero(node.scale);
    return {BoxAround(node, cx, cz, unitScale ? unit : node.scale)};
  }
  // The cast cannot wrap, because groups below kFirstShapeGroup have returned above.
  const auto t = static_cast<std::size_t>(node.decorationGroupIndex - kFirstShapeGroup);
  if (t >= kShapeTemplates.size()) return {};
  std::vector<Box> boxes;
  // Every child gets a box of its own, so the gaps between a shape's children stay open to the
  // ball.
  for (const auto& child : kShapeTemplates[t].children) {
    boxes.push_back(BoxAround(node, cx + child.x, cz + child.z, IsZero(node.scale) ? unit : node.scale));
  }
  return boxes;
}

Windows FreeWindows(const Row& row) {
  Windows windows{};
  for (int w = 0; w < kWindows; ++w) {
    windows[w] =
        std::none_of(row.begin() + w, row.begin() + w + kBallCells, [](bool blocked) { return blocked; });
  }
  return windows;
}

// Within a row the ball slides along neighbouring windows.
Windows Slide(Windows reach, const Windows& free) {
  // Two passes are needed, as each spreads one way only. If just window 2 is reached and all are
  // free, the first pass fills the windows above it and the second fills 1 and 0. A blocked window
  // stops the spread.
  for (int w = 1; w < kWindows; ++w) reach[w] = reach[w] || (reach[w - 1] && free[w]);
  for (int w = kWindows - 2; w >= 0; --w) reach[w] = reach[w] || (reach[w + 1] && free[w]);
  return reach;
}

bool Any(const Windows& windows) {
  return std::any_of(windows.begin(), windows.end(), [](bool b) { return b; });
}

}  // namespace

// Works in two stages. All enemies are marked first, because one can block rows other than its
// own; then the rows are walked in order, carrying the set of windows the ball can be in. The walk
// ends at the first wall, since nothing beyond it can be reached.
std::vector<PassabilityProblem> FindWalls(const LevelData& part) {
  const int rowCount = static_cast<int>(part.lines.size());
  std::vector<PassabilityProblem> problems;
  std::vector<Row> rows(part.lines.size(), Row{});
  for (int r = 0; r < rowCount; ++r) {
    for (const LineNode& node : part.lines[r].data) {
      // Colour role 0 never blocks; every other value does, including unknown ones.
      if (node.decorationType == 0) continue;
      for (const Box& box : BlockingBoxes(node, r)) {
        // The part's rows span -0.5 to rowCount - 0.5, so ten rows allow about -0.55 to 9.55.
        // Beyond that an enemy would reach into a neighbouring part, whose rows are not known
        // here. The stretch inside the part is still marked below.
        if (box.z0 < -0.5f - kTouch || box.z1 > rowCount - 0.5f + kTouch) {
          problems.push_back(
              {r, fmt::format("the enemy in cell {} reaches outside the part's rows", node.x)});
        }
        for (int z = 0; z < rowCount; ++z) {
          // A unit block centred on row 3 overlaps that row by 1 and its neighbours by 0, so it
          // blocks one row. Shifted by 0.25 it overlaps row 4 by 0.25 and blocks both.
          if (Overlap(box.z0, box.z1, z - 0.5f, z + 0.5f) <= kTouch) continue;
          for (int c = 0; c < kTrackCells; ++c) {
            if (Overlap(box.x0, box.x1, c - 0.5f, c + 0.5f) > kTouch) rows[z][c] = true;
          }
        }
      }
    }
  }

  Windows reach{};
  reach.fill(true);  // the empty rows before a part leave every way open
  for (int r = 0; r < rowCount; ++r) {
    const Windows free = FreeWindows(rows[r]);
    if (!Any(free)) {
      problems.push_back({r, fmt::format("no {} free cells side by side", kBallCells)});
      return problems;
    }
    // The ball enters a row in the window it left the last one by, and only then slides. If the
    // row before leaves just window 0 and this one frees just window 3, both have a gap but the
    // ball cannot pass.
    for (int w = 0; w < kWindows; ++w) reach[w] = reach[w] && free[w];
    if (!Any(reach)) {
      problems.push_back({r, "no gap that joins the row before"});
      return problems;
    }
    reach = Slide(reach, free);
  }
  return problems;
}

void CheckPartText(std::string_view name, std::string_view text, ContentReport& report) {
  ++report.partsChecked;
  const auto problem = [&](std::string what) {
    report.problems.push_back(fmt::format("{}: {}", name, what));
  };
  // ComposeLevelText writes its own "$group|index" line after each part, so the sign is reserved
  // for that.
  if (text.find('$') != std::string_view::npos) problem("holds \"$\", which would read as a part marker");

  std::vector<LevelTextProblem> parseProblems;
  // The first line of a level text is never a row, so the part gets a header of its own.
  const LevelData part = ParseLevelText(";;;;;;;\n" + std::string(text), &parseProblems);
  for (const auto& p : parseProblems)
    problem(fmt::format("line {} cell {}: {}", p.textLine, p.cell, p.reason));
  // The checks below simply find nothing in a part without rows, so this line is what reports it.
  if (part.lines.empty()) problem("has no rows");

  for (std::size_t r = 0; r < part.lines.size(); ++r) {
    for (const LineNode& node : part.lines[r].data) {
      const auto where = fmt::format("row {} cell {}", r, node.x);
      // Tests the node's centre against the centres of the first and last cells; its width and
      // patrol are not counted.
      if (node.x + node.position.x < 0.0f || node.x + node.position.x > kTrackCells - 1) {
        problem(where + ": off the track");
      }
      if (node.decorationType < 0 || node.decorationType > 2) problem(where + ": colour role not 0, 1 or 2");
      // The enum can hold integers that have no member, so the range is tested on the number.
      const auto beat = static_cast<std::int32_t>(node.beatType);
      if (beat < 0 || beat > static_cast<std::int32_t>(BeatType::MOVE_X))
        problem(where + ": unknown beat type");
      // Valid groups run from 0 through the decoration groups to the last shape template.
      // BlockingBoxes gives no box for anything higher, so without this test an unknown shape
      // would pass as open track.
      const int last = kFirstShapeGroup + static_cast<int>(kShapeTemplates.size()) - 1;
      if (node.decorationGroupIndex < 0 || node.decorationGroupIndex > last) {
        problem(fmt::format("{}: group {} is neither a decoration group nor a shape", where,
                            node.decorationGroupIndex));
      }
    }
  }
  // Runs even after problems above, so one check reports everything about the part.
  for (const auto& wall : FindWalls(part)) problem(fmt::format("row {}: {}", wall.row, wall.what));
}

ContentReport CheckContent(const engine::Resources& resources, const ContentCheckOptions& options) {
  ContentReport report;
  const auto counts = ReadPartCounts(options.partCountText);
  for (std::size_t g = 0; g < counts.size(); ++g) {
    // A part count is the highest index, hence <=: 25 means the 26 parts 0 to 25 must all exist.
    for (std::int32_t i = 0; i <= counts[g]; ++i) {
      const auto path = fmt::format("Parts/{}/__{}", g, i);
      if (const auto text = resources.LoadText(path)) {
        CheckPartText(path, *text, report);
      } else {
        report.problems.push_back(path + ": missing");
      }
    }
  }

  const std::string mapPath = "Levels/_0";
  const auto map = resources.LoadText(mapPath);
  // Without a map there are no levels to check, but the findings on the parts are still returned.
  if (!map) {
    report.problems.push_back(mapPath + ": missing");
    return report;
  }
  const auto descriptions = SplitLevelDescriptions(*map);
  if (static_cast<int>(descriptions.size()) < options.minimumDescribedLevels) {
    report.problems.push_back(fmt::format("{}: {} level descriptions, fewer than {}", mapPath,
                                          descriptions.size(), options.minimumDescribedLevels));
  }
  for (std::size_t level = 0; level < descriptions.size(); ++level) {
    ++report.levelsChecked;
    std::vector<std::string> mapProblems;
    const auto draws =
        ReadLevelDescription(descriptions[level], counts, static_cast<int>(level), &mapProblems);
    for (const auto& p : mapProblems) report.problems.push_back(mapPath + ": " + p);
    // Also catches a description whose draws were all skipped or had a count of 0.
    if (draws.empty()) report.problems.push_back(fmt::format("{}: level {} has no part", mapPath, level));
    for (const auto& draw : draws) {
      // Looks at every index the draw could take, not at a random sample. Listed candidates are
      // not held to the part counts, so index 40 in a group counted to 25 gets its existence
      // tested here for the first time.
      for (const auto index : PossibleIndexes(draw)) {
        const auto path = fmt::format("Parts/{}/__{}", draw.group, index);
        if (!resources.Exists(path)) {
          report.problems.push_back(
              fmt::format("{}: level {} names {}, which is missing", mapPath, level, path));
        }
      }
    }
  }
  return report;
}

}  // namespace vok::application::level
