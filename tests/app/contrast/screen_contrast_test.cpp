// Every text of every screen is read against what is drawn behind it: the game runs in a window
// under Xvfb, a script brings up the screen and takes a screenshot, and the interface tree of
// that moment says where each text is, how large and in what colour. A game starts once for all
// the screens on its way, since a start in a window costs seconds; a new screen is one shot in
// kGames, on the way of a game that passes it or in a game of its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/contrast/text_contrast.h"
#include "tests/support/quiffle_run.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_display.h"

namespace testsupport {
namespace {

// Steps up to a screenshot of `screen`, from where the shot before left the game; a shot with no
// screen only leads on.
struct Shot {
  const char* screen;
  std::string steps;
  std::vector<std::string> panels = {};   // whose texts are read; "" is the top bar (gem counter, level)
  std::vector<std::string> covered = {};  // named texts that are drawn under something on purpose
};

// A start of the game on the game's data folder, with its extra options.
struct Start {
  std::string options;
  std::vector<Shot> shots;
};

struct Game {
  const char* name;
  std::vector<Start> starts;  // one after the other, like starts of one installation
  StoredValues stored = {};   // saved values the first start finds
};

// Test names and failures show the game's name, not the bytes of the row.
void PrintTo(const Game& game, std::ostream* out) {
  *out << game.name;
}

const std::string kToPrepare = "until MENU\ntap menu.play\nuntil PREPARE\nwait 1\n";
const std::string kToRun = kToPrepare + "tap track.touch\nuntil GAME\n";
// Level 0 puts an enemy in the lane: a ball that is not steered loses, any drag clears it.
const std::string kToLoss = kToRun + "until LOSE 30\n";
const std::string kFirstStart = "until MENU\nwait 0.5\n";
const std::string kToWheel = "until MENU\ntap menu.wheel\nuntil WHEEL\nwait 1.5\n";
const std::string kToComplete = kToRun + "drag 250\nuntil COMPLETE 40\n";

const Game kGames[] = {
    // A first start, the way a player first sees the game: the loading screen half a second in,
    // the menu and the screens it leads to, then a run.
    {"first_start",
     {{"",
       {{"loading", "wait 0.5\n", {"loading"}},
        {"menu", "until MENU\nwait 1.2\n", {"menu", ""}},
        // The list's sixth row is cut by the panel under the list.
        {"store", "tap menu.store\nuntil STORE\nwait 1.2\n", {"store", ""}, {"store.item.3.5"}},
        {"more", "tap store.close\nuntil MENU\ntap menu.more\nuntil MORE\nwait 1.2\n", {"more"}},
        {"calibration", "tap more.calibration\nwait 1.2\n", {"calibration"}},
        {"prepare",
         "tap calibration.close\ntap more.close\nuntil MENU\ntap menu.play\nuntil PREPARE\nwait 1\n",
         {"prepare", ""}},
        {"run", "tap track.touch\nuntil GAME\nwait 1.5\n", {"game", ""}},
        {"pause", "tap game.pause\nwait 1\n", {"pause"}}}}}},
    {"lose", {{"--network none", {{"lose", kToLoss + "wait 1.2\n", {"game", ""}}}}}},
    {"revive",
     {{"--network wifi --ads fill", {{"revive", kToLoss + "until REVIVE 30\nwait 2.5\n", {"revive"}}}}}},
    // A completed level, then the board with its row.
    {"complete",
     {{"--network none", {{"complete", kToComplete + "wait 1\n", {"game", ""}}}},
      {"",
       {{"leaderboard",
         "until MENU\ntap menu.more\nuntil MORE\ntap more.services\nwait 2\n",
         {"leaderboard"}}}}}},
    // The busy popup: the game services refuse sign-in, so it waits out its time.
    {"busy",
     {{"--services none",
       {{"busy", "until MENU\ntap menu.more\nuntil MORE\ntap more.services\nwait 1\n", {"process"}}}}}},
    // The more screen offers rating from level 3 on.
    {"rate_us",
     {{"", {{"rate_us", "until MENU\ntap menu.more\nuntil MORE\ntap more.rate\nwait 1.5\n", {"rateus"}}}}},
     {{"values.level", 3}}},
    // The wheel with its free spin; after the spin, on the next start, the countdown and the
    // video button.
    {"wheel",
     {{"", {{"wheel", kToWheel, {"wheel"}}, {nullptr, "tap wheel.spin\nwait 5\n"}}},
      {"", {{"wheel_cooldown", kToWheel, {"wheel"}}}}}},
    // The first gift: its gems come up over the gift popup, which then shows alone.
    {"gift",
     {{"", {{nullptr, kFirstStart}}},
      {"--clock-offset 400",
       {{"gift_reward",
         "until MENU\nexpect menu.present.ready FREE\ntap menu.present\nwait 1.5\n",
         {"currency_promotion"}},
        {"gift", "wait 2\n", {"present"}}}}}},
    // The daily reward comes a minute after the first start, on the way back from a loss offline.
    {"promotion",
     {{"", {{nullptr, kFirstStart}}},
      {"--clock-offset 120 --network none",
       {{"promotion", kToLoss + "until PROMOTION 30\nwait 1.5\n", {"promotion"}}}}}},
};

// The interface tree written as the screenshot `file` was taken: the line just before its step line.
const nlohmann::json* TreeAtScreenshot(const QuiffleRun& game, const std::string& file) {
  for (size_t i = 1; i < game.lines.size(); ++i) {
    const auto& line = game.lines[i];
    if (line.value("event", "") == "step" && line.value("step", "") == "screenshot " + file &&
        game.lines[i - 1].value("event", "") == "ui")
      return &game.lines[i - 1];
  }
  return nullptr;
}

// The step that failed and why, or the end of the log when none did.
std::string WhyNotReached(const QuiffleRun& game) {
  for (const auto& line : game.lines)
    if (line.value("event", "") == "step" && !line.value("ok", true)) return line.dump();
  return game.errors.substr(game.errors.size() > 2000 ? game.errors.size() - 2000 : 0);
}

bool Wanted(const Shot& shot, const nlohmann::json& text) {
  for (const std::string& name : shot.covered)
    if (text.value("name", "") == name) return false;
  const std::string panel = text.value("panel", "");
  for (const std::string& p : shot.panels)
    if (p == panel) return true;
  return false;
}

std::string ShotFile(const Shot& shot) {
  return std::string(QUIFFLE_BINARY_DIR) + "/contrast_" + shot.screen + ".png";
}

// Every wanted text of the screenshot against what is drawn around its letters.
void CheckShot(const Shot& shot, const QuiffleRun& game) {
  const std::string file = ShotFile(shot);
  const nlohmann::json* tree = TreeAtScreenshot(game, file);
  if (!tree) {
    ADD_FAILURE() << shot.screen << ": the script did not reach the screen: " << WhyNotReached(game);
    return;
  }
  const Picture picture = Picture::Load(file);
  if (picture.width == 0) {
    ADD_FAILURE() << shot.screen << ": no screenshot in " << file;
    return;
  }
  int read = 0;
  for (const auto& text : tree->at("texts")) {
    if (!Wanted(shot, text)) continue;
    const auto& r = text.at("rect");
    const auto& c = text.at("color");
    const float size = text.value("size", 0.0f);
    const TextContrast measured =
        MeasureTextContrast(picture, {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()},
                            {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()});
    const std::string what = text.value("name", "") + " \"" + text.value("text", "") + "\" (size " +
                             std::to_string(static_cast<int>(size)) + ")";
    ++read;
    if (measured.glyphPixels == 0) {
      ADD_FAILURE() << shot.screen << ": " << what << " is not drawn in its colour (covered, or faded)";
      continue;
    }
    EXPECT_GE(measured.ratio, RequiredContrast(size))
        << shot.screen << ": " << what << " reads at " << measured.ratio << ":1; see " << file;
  }
  EXPECT_GT(read, 0) << "no text shown on " << shot.screen;
}

class ScreenContrast : public ::testing::TestWithParam<Game> {
 protected:
  static void SetUpTestSuite() {
    display_ = new XvfbDisplay;
    available_ = display_->Acquire();
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  static XvfbDisplay* display_;
  static bool available_;
};
XvfbDisplay* ScreenContrast::display_ = nullptr;
bool ScreenContrast::available_ = false;

TEST_P(ScreenContrast, EveryTextReadsAgainstWhatIsBehindIt) {
  if (!available_) GTEST_SKIP() << "no display here (Xvfb not found)";
  const Game& game = GetParam();
  TempDir dir("contrast");
  ASSERT_TRUE(StoreBeforeFirstStart(dir, game.stored));
  const std::string window = "--window 540x960 --seed 1 --ui-tree ";
  for (const Start& start : game.starts) {
    std::string steps;
    for (const Shot& shot : start.shots) {
      steps += shot.steps;
      if (shot.screen) steps += "screenshot " + ShotFile(shot) + "\n";
    }
    const QuiffleRun run = RunQuiffle(dir, steps, window + start.options);
    // The screens reached before a failed step are still read.
    for (const Shot& shot : start.shots)
      if (shot.screen) CheckShot(shot, run);
    ASSERT_EQ(run.exitCode, 0) << game.name << ": a step failed: " << WhyNotReached(run);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrast, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace testsupport
