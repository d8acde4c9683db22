// Survey statistics: reading the played runs, counting what a level's layout holds, and
// gathering both into bands of levels.
#include "tools/survey/survey_stats.h"

#include <gtest/gtest.h>

#include "gameplay/level/level_parser.h"

namespace survey {
namespace {

using vok::application::level::getTextData;

TEST(SurveyResults, ReadsTheBotLevelSeedAndTheRunLine) {
  struct Case {
    const char* line;
    bool reads, finished, complete;
    double seconds, share, plain;
  };
  const Case cases[] = {
      {R"(player 12 3 {"event":"run","level":12,"result":"complete","seconds":41.5,"beat_share":0.72,"beat_plain":0.9})",
       true, true, true, 41.5, 0.72, 0.9},
      {R"(idle 4 1 {"event":"run","level":4,"result":"lose","seconds":3.25})", true, true, false, 3.25, -1,
       -1},
      {"good 7 2 none", true, false, false, 0, -1, -1},  // the game printed no run line
      {"good x 2 none", false, false, false, 0, -1, -1},
      {"good 7", false, false, false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    const auto run = ReadResultLine(c.line);
    ASSERT_EQ(run.has_value(), c.reads) << c.line;
    if (!run) continue;
    EXPECT_EQ(run->finished, c.finished) << c.line;
    EXPECT_EQ(run->complete, c.complete) << c.line;
    EXPECT_DOUBLE_EQ(run->seconds, c.seconds) << c.line;
    EXPECT_DOUBLE_EQ(run->beatShare, c.share) << c.line;
    EXPECT_DOUBLE_EQ(run->plainBeats, c.plain) << c.line;
  }
}

// Rows as the level text writes them: the last text line is the first row.
TEST(SurveyShapes, CountsEnemiesGapsAndMovers) {
  const auto level = getTextData(
      ";;;;;;;\n"
      "0||1;0||1;0||1;;;0||1;0||1;0||1\n"  // two free cells: a narrow row
      ";;;;;;;\n"
      "0||2;;;;;;;\n"                      // half an enemy, seven free cells
      ";;1,3|1|1||||1,0,0|1.5,0,0;;;;;\n"  // a patroller turned by the beat
      "3,1||1;;;;;;;0||0");                // a bar of three at cell 0, a friend
  const LevelShape shape = MeasureLevel(level);
  EXPECT_EQ(shape.rows, 5);
  EXPECT_DOUBLE_EQ(shape.enemies, 3 + 1 + 0.5 + 6);
  EXPECT_EQ(shape.enemyRows, 4);
  // Widest free runs: the bar covers cells 0 and 1 of its row (its left child is off the track)
  // and a friend never blocks, leaving 6; the patroller in cell 2 leaves 5; the half enemy 7;
  // the narrow row 2.
  EXPECT_DOUBLE_EQ(shape.gapCells, 6 + 5 + 7 + 2);
  EXPECT_EQ(shape.narrowRows, 1);
  EXPECT_EQ(shape.moving, 1);
  EXPECT_EQ(shape.beatMoving, 1);
}

TEST(SurveyBands, GatherRatesTimesAndLayoutsByBand) {
  std::vector<RunResult> runs;
  auto add = [&](const char* bot, int level, bool complete, double seconds, double share = -1,
                 double plain = -1) {
    runs.push_back({bot, level, 1, true, complete, seconds, share, plain});
  };
  add("player", 0, true, 10, 0.8, 1);
  add("player", 1, false, 4, 0.6, 0.5);
  add("good", 0, true, 12);
  add("good", 1, true, 14);
  add("player", 2, true, 20, 0.5);  // the second band
  add("idle", 3, false, 1);
  std::map<int, std::vector<LevelShape>> shapes;
  shapes[0] = {LevelShape{.rows = 10, .enemies = 2, .enemyRows = 2, .gapCells = 8, .narrowRows = 1}};
  shapes[1] = {
      LevelShape{.rows = 30, .enemies = 6, .enemyRows = 2, .gapCells = 4, .narrowRows = 1, .moving = 4}};
  shapes[3] = {LevelShape{.rows = 20, .enemies = 20}};

  const auto bands = MakeBands(runs, shapes, 2);
  ASSERT_EQ(bands.size(), 2u);
  const Band& first = bands[0];
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(first.last, 1);
  EXPECT_DOUBLE_EQ(first.bots.at("player").percent(), 50);
  EXPECT_DOUBLE_EQ(first.bots.at("good").percent(), 100);
  EXPECT_DOUBLE_EQ(first.secondsToFinish, 13) << "the good bot's finishing times";
  EXPECT_DOUBLE_EQ(first.beatShare, 0.7);
  EXPECT_DOUBLE_EQ(first.plainBeats, 0.75);
  EXPECT_DOUBLE_EQ(first.enemiesPerRow, 8.0 / 40) << "pooled over the band's rows, not a mean of levels";
  EXPECT_DOUBLE_EQ(first.gapCells, 3);
  EXPECT_DOUBLE_EQ(first.narrowShare, 0.5);
  EXPECT_DOUBLE_EQ(first.movingPerRow, 0.1);
  const Band& second = bands[1];
  EXPECT_EQ(second.bots.count("good"), 0u);
  EXPECT_DOUBLE_EQ(second.secondsToFinish, 20) << "without the good bot, any completed run's time";
  EXPECT_DOUBLE_EQ(second.enemiesPerRow, 1);
  EXPECT_DOUBLE_EQ(second.bots.at("idle").percent(), 0);
}

}  // namespace
}  // namespace survey
