// Survey statistics. Layout counts come from the level text alone, so they are the same for any
// bot and need no game; rates and times come from the runs.
#include "tools/survey/survey_stats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <regex>

#include "gameplay/level/level_shapes.h"

namespace survey {

namespace {

using vok::application::level::BeatType;
using vok::application::level::LineNode;

// Turns run lines and level layouts into difficulty figures. ReadResultLine parses one line into a
// RunResult and MeasureLevel reduces one level to a LevelShape. MakeBands then joins the two by
// level number, while RatesByLevel needs the runs alone. Nothing is kept between calls, so the
// caller parses and measures first and passes the collected results in. A row is treated as eight
// cells, numbered 0 to 7.
constexpr int kCells = 8;

// The whole text must be one number that fits an int: "12" reads, while "", "12a", "+5" and a
// leading space give nothing.
std::optional<int> ReadInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes the first match and allows no space after the colon. The name goes into the pattern
// unescaped, so it must hold no regex characters.
std::optional<double> Field(const std::string& line, const char* name) {
  const std::regex pattern(std::string("\"") + name + "\":(-?[0-9.]+)");
  std::smatch m;
  if (!std::regex_search(line, m, pattern)) return std::nullopt;
  return std::stod(m[1]);
}

// The cells a node's enemy covers in its row (its own, or its shape's children in that row).
void MarkCells(const LineNode& node, std::array<double, kCells>& row) {
  const double weight = node.decorationType == 1 ? 1.0 : 0.5;
  auto mark = [&](float centre, float width) {
    // Cell c spans c - 0.5 to c + 0.5, and the 0.45 ignores overlaps thinner than 0.05. Width 1 at
    // centre 3 gives lo = ceil(2.05) = 3 and hi = floor(3.95) = 3, one cell; at centre 3.5 it
    // gives cells 3 and 4.
    const int lo = static_cast<int>(std::ceil(centre - width * 0.5f - 0.45f));
    const int hi = static_cast<int>(std::floor(centre + width * 0.5f + 0.45f));
    // Parts beyond the row are cut off, and where enemies overlap the heavier weight stays.
    for (int c = std::max(lo, 0); c <= std::min(hi, kCells - 1); ++c) row[c] = std::max(row[c], weight);
  };
  const float x = node.x + node.position.x;
  // Groups and nodes with a zero scale count as one cell wide; otherwise a zero scale would give
  // them no width.
  const bool unit = node.isGroup || node.scale == engine::Vec3(0.0f);
  const float width = unit ? 1.0f : std::abs(node.scale.x);
  if (node.decorationGroupIndex < vok::application::level::kFirstShapeGroup) {
    mark(x, width);
    return;
  }
  const auto t =
      static_cast<std::size_t>(node.decorationGroupIndex - vok::application::level::kFirstShapeGroup);
  if (t >= vok::application::level::kShapeTemplates.size()) return;
  // Children at another z lie in other rows, so they must not narrow the gap measured for this
  // one.
  for (const auto& child : vok::application::level::kShapeTemplates[t].children)
    if (child.z == 0) mark(x + child.x, width);
}

// Counts children in all rows of the shape, unlike MarkCells, so the enemy totals include those
// that lie off the node's own row.
int ShapeChildren(const LineNode& node) {
  if (node.decorationGroupIndex < vok::application::level::kFirstShapeGroup) return 1;
  const auto t =
      static_cast<std::size_t>(node.decorationGroupIndex - vok::application::level::kFirstShapeGroup);
  return t < vok::application::level::kShapeTemplates.size()
             ? static_cast<int>(vok::application::level::kShapeTemplates[t].children.size())
             : 1;
}

}  // namespace

std::optional<RunResult> ReadResultLine(std::string_view line) {
  RunResult r;
  std::size_t at = 0;
  std::string_view fields[3];
  // Each of the three words must be followed by a space. In "good 3 7 {...}" the loop ends with at
  // = 9, where the run line starts. A doubled space yields an empty word, which is refused below.
  for (auto& field : fields) {
    const std::size_t space = line.find(' ', at);
    if (space == std::string_view::npos) return std::nullopt;
    field = line.substr(at, space - at);
    at = space + 1;
  }
  const auto level = ReadInt(fields[1]);
  const auto seed = ReadInt(fields[2]);
  if (fields[0].empty() || !level || !seed) return std::nullopt;
  r.bot = std::string(fields[0]);
  r.level = *level;
  r.seed = *seed;
  const std::string rest(line.substr(at));
  r.finished = rest.find("\"event\":\"run\"") != std::string::npos;
  r.complete = r.finished && rest.find("\"result\":\"complete\"") != std::string::npos;
  // A missing value leaves the default in place: 0 seconds, or -1 for the two shares, which
  // MakeBands takes as not reported.
  if (const auto s = Field(rest, "seconds")) r.seconds = *s;
  if (const auto b = Field(rest, "beat_share")) r.beatShare = *b;
  if (const auto p = Field(rest, "beat_plain")) r.plainBeats = *p;
  return r;
}

LevelShape MeasureLevel(const vok::application::level::LevelData& level) {
  LevelShape shape;
  shape.rows = static_cast<int>(level.lines.size());
  for (const auto& line : level.lines) {
    std::array<double, kCells> row{};
    bool enemyRow = false;
    for (const LineNode& node : line.data) {
      if (node.decorationType != 1 && node.decorationType != 2) continue;
      enemyRow = true;
      const int children = ShapeChildren(node);
      // A role 2 shape with three children adds 1.5.
      shape.enemies += (node.decorationType == 1 ? 1.0 : 0.5) * children;
      MarkCells(node, row);
      const bool patrols = node.velocity.x != 0 || node.velocity.z != 0;
      if (patrols) shape.moving += children;
      const bool pulsesAcross = node.beatType == BeatType::SCALE_X || node.beatType == BeatType::SCALE_XY;
      // A pulse across counts even when the enemy stands still; any other beat counts only
      // together with a patrol.
      if (pulsesAcross || (patrols && node.beatType != BeatType::NONE)) shape.beatMoving += children;
    }
    if (!enemyRow) continue;
    int widest = 0, run = 0;
    for (const double cell : row) {
      // Half-weight cells block as fully as whole ones. With cells 2 and 5 covered, the free runs
      // are 0-1, 3-4 and 6-7, so widest is 2 and the row is narrow.
      run = cell > 0 ? 0 : run + 1;
      widest = std::max(widest, run);
    }
    shape.enemyRows += 1;
    shape.gapCells += widest;
    if (widest <= 2) shape.narrowRows += 1;
  }
  return shape;
}

std::map<int, Rate> RatesByLevel(const std::vector<RunResult>& runs, std::string_view bot) {
  std::map<int, Rate> rates;
  for (const RunResult& r : runs) {
    if (r.bot != bot) continue;
    // The entry is created on the first matching run, so a returned Rate has at least one run.
    Rate& rate = rates[r.level];
    rate.runs += 1;
    if (r.complete) rate.complete += 1;
  }
  return rates;
}

std::vector<Band> MakeBands(const std::vector<RunResult>& runs,
                            const std::map<int, std::vector<LevelShape>>& shapes, int bandSize) {
  // A size below 1 would keep the band loop from advancing.
  bandSize = std::max(bandSize, 1);
  // Without runs or shapes top stays -1 and the result is empty. Otherwise the last band may reach
  // past top: top 12 with size 5 gives 0-4, 5-9 and 10-14.
  int top = -1;
  for (const RunResult& r : runs) top = std::max(top, r.level);
  if (!shapes.empty()) top = std::max(top, shapes.rbegin()->first);
  std::vector<Band> bands;
  for (int first = 0; first <= top; first += bandSize) {
    Band band;
    band.first = first;
    band.last = first + bandSize - 1;
    double goodSeconds = 0, anySeconds = 0, shareSum = 0, plainSum = 0;
    int goodDone = 0, anyDone = 0, shares = 0, plains = 0;
    for (const RunResult& r : runs) {
      if (r.level < band.first || r.level > band.last) continue;
      Rate& rate = band.bots[r.bot];
      rate.runs += 1;
      // Runs that were not completed lower the rate but stay out of the times.
      if (r.complete) {
        rate.complete += 1;
        anySeconds += r.seconds;
        anyDone += 1;
        if (r.bot == "good") {
          goodSeconds += r.seconds;
          goodDone += 1;
        }
      }
      if (r.beatShare >= 0) {
        shareSum += r.beatShare;
        shares += 1;
      }
      if (r.plainBeats >= 0) {
        plainSum += r.plainBeats;
        plains += 1;
      }
    }
    // One completed "good" run is enough to set the other bots aside: 40 s from it and 60 s from
    // another bot give 40, not 50.
    band.secondsToFinish = goodDone ? goodSeconds / goodDone : anyDone ? anySeconds / anyDone : 0;
    if (shares) band.beatShare = shareSum / shares;
    if (plains) band.plainBeats = plainSum / plains;
    double rows = 0, enemies = 0, enemyRows = 0, gaps = 0, narrow = 0, moving = 0, beatMoving = 0;
    for (auto it = shapes.lower_bound(band.first); it != shapes.end() && it->first <= band.last; ++it) {
      for (const LevelShape& s : it->second) {
        rows += s.rows;
        enemies += s.enemies;
        enemyRows += s.enemyRows;
        gaps += s.gapCells;
        narrow += s.narrowRows;
        moving += s.moving;
        beatMoving += s.beatMoving;
      }
    }
    if (band.bots.empty() && rows == 0) continue;
    // Sums are divided by sums, so long levels weigh more: 10 enemies in 10 rows and 6 in 30 rows
    // give 16 / 40 = 0.4.
    if (rows > 0) {
      band.enemiesPerRow = enemies / rows;
      band.movingPerRow = moving / rows;
      band.beatMovingPerRow = beatMoving / rows;
    }
    if (enemyRows > 0) {
      band.gapCells = gaps / enemyRows;
      band.narrowShare = narrow / enemyRows;
    }
    bands.push_back(std::move(band));
  }
  return bands;
}

}  // namespace survey
