// Every text of every screen fits its box: scripted runs walk through the screens with
// `--ui-tree`, and each tree line says where a text's box is and where its glyphs are drawn. A
// glyph outside the box is text spilling out of its pill, button or card. A new screen is one
// line in kJourneys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/quiffle_run.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_dir.h"

namespace testsupport {
namespace {

// A start of the game: its script steps and extra options.
struct Start {
  std::string steps;
  std::string options;
};

struct Journey {
  const char* name;
  std::vector<Start> starts;  // on one data folder, in order; every tree line of each is read
  StoredValues stored = {};   // saved values the first start finds
};

void PrintTo(const Journey& journey, std::ostream* out) {
  *out << journey.name;
}

const std::string kToPrepare = "until MENU\nwait 1.2\ntap menu.play\nuntil PREPARE\nwait 1\n";
const std::string kToRun = kToPrepare + "tap track.touch\nuntil GAME\nwait 1\n";
// Level 0 puts an enemy in the lane: a ball that is not steered loses, any drag clears it.
const std::string kToLoss = kToRun + "until LOSE 30\nwait 1.2\n";
const std::string kFirstStart = "until MENU\nwait 0.5\n";
const std::string kBack = "back\nwait 1\n";

const Journey kJourneys[] = {
    {"loss", {{"wait 0.3\n" + kToLoss, "--network none"}}},
    {"pause", {{kToRun + "tap game.pause\nwait 1\n", ""}}},
    {"revive", {{kToLoss + "until REVIVE 30\nwait 2.5\n", "--network wifi --ads fill"}}},
    {"complete", {{kToRun + "drag 250\nuntil COMPLETE 40\nwait 1.5\n", "--network none"}}},
    {"store_and_more",
     {{"until MENU\nwait 1\ntap menu.store\nuntil STORE\nwait 1.2\n" + kBack +
           "until MENU\ntap menu.more\nuntil MORE\nwait 1.2\ntap more.calibration\nwait 1.2\n",
       ""}}},
    {"leaderboard",
     {{kToRun + "drag 250\nuntil COMPLETE 40\nwait 0.5\n", "--network none"},
      {"until MENU\ntap menu.more\nuntil MORE\ntap more.services\nwait 2\n", ""}}},
    {"songs", {{"until MENU\nwait 1\ntap menu.songs\nuntil STORE\nwait 1.2\n", ""}}},
    // The screen before the next run once a level is completed: the steering hint, the mission.
    {"next_level",
     {{kToRun + "drag 250\nuntil COMPLETE 40\nuntil PREPARE 20\nwait 1.2\n", "--network none"}}},
    // The longest mission line: a gem goal of four digits, games left.
    {"long_mission",
     {{kToPrepare, ""}},
     {{"missions.1", 1},
      {"missions.1.type", 2},
      {"missions.1.behaviour", 1},
      {"missions.1.state", 1},
      {"missions.1.values.complete", 1000},
      {"missions.1.values.games", 10},
      {"missions.1.values.plays", 1},
      {"missions.1.values.currency", 40}}},
    {"busy", {{"until MENU\ntap menu.more\nuntil MORE\ntap more.services\nwait 1\n", "--services none"}}},
    {"rate_us",
     {{"until MENU\ntap menu.more\nuntil MORE\ntap more.rate\nwait 1.5\n", ""}},
     {{"values.level", 3}}},
    {"wheel",
     {{"until MENU\ntap menu.wheel\nuntil WHEEL\nwait 1.5\ntap wheel.spin\nwait 8\n", ""},
      {"until MENU\nwait 1\ntap menu.wheel\nuntil WHEEL\nwait 1.5\n", ""}}},
    {"gift",
     {{kFirstStart, ""},
      {"until MENU\nexpect menu.present.ready FREE\ntap menu.present\nwait 1.5\nwait 2\n",
       "--clock-offset 400"}}},
    {"promotion",
     {{kFirstStart, ""}, {kToLoss + "until PROMOTION 30\nwait 1.5\n", "--clock-offset 120 --network none"}}},
};

// Glyph edges are rounded to whole pixels on both sides.
constexpr int kSlackPixels = 1;

struct Spill {
  int left = 0, right = 0, top = 0, bottom = 0;
  [[nodiscard]] bool Any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

Spill SpillOf(const nlohmann::json& rect, const nlohmann::json& drawn) {
  const int x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  const int dx = drawn[0], dy = drawn[1], dw = drawn[2], dh = drawn[3];
  return {x - dx - kSlackPixels, dx + dw - (x + w) - kSlackPixels, y - dy - kSlackPixels,
          dy + dh - (y + h) - kSlackPixels};
}

class TextFit : public ::testing::TestWithParam<Journey> {};

TEST_P(TextFit, EveryTextIsDrawnInsideItsBox) {
  const Journey& journey = GetParam();
  TempDir dir("text-fit");
  ASSERT_TRUE(StoreBeforeFirstStart(dir, journey.stored));
  int measured = 0;
  std::set<std::string> reported;  // one failure per text and spill, however many lines show it
  for (const Start& start : journey.starts) {
    const QuiffleRun game = RunQuiffle(dir, start.steps, "--headless --seed 1 --ui-tree " + start.options);
    ASSERT_EQ(game.exitCode, 0) << journey.name << ": the script did not run through: " << start.steps;
    for (const auto& line : game.lines) {
      if (line.value("event", "") != "ui") continue;
      for (const auto& text : line.at("texts")) {
        if (!text.contains("drawn")) continue;
        ++measured;
        const Spill spill = SpillOf(text.at("rect"), text.at("drawn"));
        if (!spill.Any()) continue;
        const std::string what = text.value("panel", "") + "/" + text.value("name", "") + " \"" +
                                 text.value("text", "") + "\" (size " +
                                 std::to_string(text.value("size", 0)) + ")";
        std::string how = "spills out of its box by";
        for (const auto& [side, pixels] : {std::pair{"left", spill.left}, std::pair{"right", spill.right},
                                           std::pair{"top", spill.top}, std::pair{"bottom", spill.bottom}})
          if (pixels > 0) how += " " + std::to_string(pixels) + " px " + side;
        if (reported.insert(what + how).second)
          ADD_FAILURE() << journey.name << " (" << line.value("state", "") << "): " << what << " " << how;
      }
    }
  }
  EXPECT_GT(measured, 0) << "no text with a drawn extent in the tree: the dump lost its \"drawn\"";
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace testsupport
