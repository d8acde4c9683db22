// Survey statistics: what the played runs and the composed levels say about the difficulty
// curve, level band by level band. The survey tool prints them and draws them; the content
// check holds the curve's rules against them (curve_rules.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level/level_data.h"

namespace survey {

// One played run, as tools/survey/play.sh writes it: "BOT LEVEL SEED RUN_LINE".
struct RunResult {
  std::string bot;
  int level = 0;
  int seed = 0;
  bool finished = false;  // the game printed a run line
  bool complete = false;
  double seconds = 0;
  double beatShare = -1;   // < 0: not reported
  double plainBeats = -1;  // the share of beats at which most blocks on screen reacted; < 0: not reported
};

// Nothing for a line that does not read (a short line, a level or seed that is not a number).
[[nodiscard]] std::optional<RunResult> ReadResultLine(std::string_view line);

// What a level's layout holds, counted from its text: a cell of colour role 1 is an enemy, one
// of role 2 half of one (it is drawn either way); shapes count their template's children.
struct LevelShape {
  int rows = 0;
  double enemies = 0;
  int enemyRows = 0;    // rows with an enemy (role 1 or 2) in them
  double gapCells = 0;  // over those rows, the widest run of cells free of enemies
  int narrowRows = 0;   // those whose widest free run is at most two cells: a ball's width
  int moving = 0;       // enemies that patrol (a velocity)
  int beatMoving = 0;   // enemies whose beat changes their reach: a pulse across, a patrol turned by the beat
};
[[nodiscard]] LevelShape MeasureLevel(const vok::application::level::LevelData& level);

struct Rate {
  int complete = 0;
  int runs = 0;
  [[nodiscard]] double percent() const { return runs ? 100.0 * complete / runs : 0; }
};

struct Band {
  int first = 0, last = 0;           // levels, both included
  std::map<std::string, Rate> bots;  // by bot name
  double secondsToFinish = 0;        // mean over the completed runs of the good bot (else of any bot)
  double beatShare = -1;             // mean over the runs that report it; < 0 when none do
  double plainBeats = -1;            // likewise
  double enemiesPerRow = 0;
  double gapCells = 0;     // mean widest free run over rows with enemies
  double narrowShare = 0;  // of rows with enemies, those left two cells or fewer
  double movingPerRow = 0;
  double beatMovingPerRow = 0;
};

// Bands of `bandSize` levels from level 0; `shapes` holds, per level, the layouts measured (any
// number of draws). A band with neither runs nor shapes is left out.
[[nodiscard]] std::vector<Band> MakeBands(const std::vector<RunResult>& runs,
                                          const std::map<int, std::vector<LevelShape>>& shapes, int bandSize);

// Per level: the completion rate of `bot` (levels without its runs left out).
[[nodiscard]] std::map<int, Rate> RatesByLevel(const std::vector<RunResult>& runs, std::string_view bot);

}  // namespace survey
