// Every text of every screen is read against what is drawn behind it: the game runs in a window
// under Xvfb, a script brings up the screen and takes a screenshot, and the interface tree of
// that moment says where each text is, how large and in what colour. A new screen is one line in
// kScreens.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/preferences.h"
#include "tests/app/contrast/text_contrast.h"
#include "tests/support/quiffle_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_display.h"

namespace testsupport {
namespace {

// A start of the game: its script steps and extra options.
struct Start {
  std::string steps;
  std::string options;
};

struct Screen {
  const char* name;
  std::vector<Start> before;              // earlier starts on the same data folder (a countdown begun, ...)
  Start shot;                             // a screenshot is taken after its last step
  std::vector<std::string> panels;        // whose texts are read; "" is the top bar (gem counter, level)
  std::vector<std::string> covered = {};  // named texts that are drawn under something on purpose
  std::vector<std::pair<std::string, int>> stored = {};  // saved values the first start finds
};

// Test names and failures show the screen's name, not the bytes of the row.
void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}

const std::string kToMenu = "until MENU\nwait 1.2\n";
const std::string kToPrepare = "until MENU\ntap menu.play\nuntil PREPARE\nwait 1\n";
const std::string kToRun = kToPrepare + "tap track.touch\nuntil GAME\n";
// Level 0 puts an enemy in the lane: a ball that is not steered loses, any drag clears it.
const std::string kToLoss = kToRun + "until LOSE 30\n";
const std::string kFirstStart = "until MENU\nwait 0.5\n";

const Screen kScreens[] = {
    // Half a second in, the way a player first sees the game.
    {"loading", {}, {"wait 0.5\n", ""}, {"loading"}},
    {"menu", {}, {kToMenu, ""}, {"menu", ""}},
    {"prepare", {}, {kToPrepare, ""}, {"prepare", ""}},
    {"run", {}, {kToRun + "wait 1.5\n", ""}, {"game", ""}},
    {"pause", {}, {kToRun + "wait 1\ntap game.pause\nwait 1\n", ""}, {"pause"}},
    {"lose", {}, {kToLoss + "wait 1.2\n", "--network none"}, {"game", ""}},
    {"revive", {}, {kToLoss + "until REVIVE 30\nwait 2.5\n", "--network wifi --ads fill"}, {"revive"}},
    {"complete", {}, {kToRun + "drag 250\nuntil COMPLETE 40\nwait 1\n", "--network none"}, {"game", ""}},
    // The list's sixth row is cut by the panel under the list.
    {"store",
     {},
     {"until MENU\ntap menu.store\nuntil STORE\nwait 1.2\n", ""},
     {"store", ""},
     {"store.item.3.5"}},
    {"more", {}, {"until MENU\ntap menu.more\nuntil MORE\nwait 1.2\n", ""}, {"more"}},
    {"calibration",
     {},
     {"until MENU\ntap menu.more\nuntil MORE\ntap more.calibration\nwait 1.2\n", ""},
     {"calibration"}},
    // After a completed level, so the board has a row.
    {"leaderboard",
     {{kToRun + "drag 250\nuntil COMPLETE 40\nwait 0.5\n", "--network none"}},
     {"until MENU\ntap menu.more\nuntil MORE\ntap more.services\nwait 2\n", ""},
     {"leaderboard"}},
    // The busy popup: the game services refuse sign-in, so it waits out its time.
    {"busy",
     {},
     {"until MENU\ntap menu.more\nuntil MORE\ntap more.services\nwait 1\n", "--services none"},
     {"process"}},
    // The more screen offers rating from level 3 on.
    {"rate_us",
     {},
     {"until MENU\ntap menu.more\nuntil MORE\ntap more.rate\nwait 1.5\n", ""},
     {"rateus"},
     {},
     {{"values.level", 3}}},
    {"wheel", {}, {"until MENU\ntap menu.wheel\nuntil WHEEL\nwait 1.5\n", ""}, {"wheel"}},
    // After the first spin: the countdown and the video button.
    {"wheel_cooldown",
     {{"until MENU\ntap menu.wheel\nuntil WHEEL\ntap wheel.spin\nwait 5\n", ""}},
     {"until MENU\ntap menu.wheel\nuntil WHEEL\nwait 1.5\n", ""},
     {"wheel"}},
    // The first gift: its gems come up over the gift popup, which then shows alone.
    {"gift_reward",
     {{kFirstStart, ""}},
     {"until MENU\nexpect menu.present.ready FREE\ntap menu.present\nwait 1.5\n", "--clock-offset 400"},
     {"currency_promotion"}},
    {"gift",
     {{kFirstStart, ""}},
     {"until MENU\nexpect menu.present.ready FREE\ntap menu.present\nwait 3.5\n", "--clock-offset 400"},
     {"present"}},
    // The daily reward comes a minute after the first start, on the way back from a loss offline.
    {"promotion",
     {{kFirstStart, ""}},
     {kToLoss + "until PROMOTION 30\nwait 1.5\n", "--clock-offset 120 --network none"},
     {"promotion"}},
};

// The interface tree written as the screenshot was taken: the line just before its step line.
const nlohmann::json* TreeAtScreenshot(const QuiffleRun& game) {
  for (size_t i = 1; i < game.lines.size(); ++i) {
    const auto& line = game.lines[i];
    if (line.value("event", "") == "step" && line.value("step", "").rfind("screenshot", 0) == 0 &&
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

bool Wanted(const Screen& screen, const nlohmann::json& text) {
  for (const std::string& name : screen.covered)
    if (text.value("name", "") == name) return false;
  const std::string panel = text.value("panel", "");
  for (const std::string& p : screen.panels)
    if (p == panel) return true;
  return false;
}

class ScreenContrast : public ::testing::TestWithParam<Screen> {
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
  const Screen& screen = GetParam();
  TempDir dir("contrast");
  if (!screen.stored.empty()) {
    std::filesystem::create_directories(dir / "data");
    std::string error;
    auto prefs = engine::Preferences::Open(dir / "data/prefs.sqlite3", &error);
    ASSERT_TRUE(prefs) << error;
    for (const auto& [key, value] : screen.stored) prefs->SetInt(key, value);
    ASSERT_TRUE(prefs->Save());
  }
  const std::string window = "--window 540x960 --seed 1 --ui-tree ";
  for (const Start& start : screen.before)
    ASSERT_EQ(RunQuiffle(dir, start.steps, window + start.options).exitCode, 0) << start.steps;
  const std::string shot = std::string(QUIFFLE_BINARY_DIR) + "/contrast_" + screen.name + ".png";
  const QuiffleRun game =
      RunQuiffle(dir, screen.shot.steps + "screenshot " + shot + "\n", window + screen.shot.options);
  ASSERT_EQ(game.exitCode, 0) << "the script did not reach the screen: " << WhyNotReached(game);
  const nlohmann::json* tree = TreeAtScreenshot(game);
  ASSERT_NE(tree, nullptr) << "no interface tree at the screenshot";
  const Picture picture = Picture::Load(shot);
  ASSERT_GT(picture.width, 0) << shot;

  int read = 0;
  for (const auto& text : tree->at("texts")) {
    if (!Wanted(screen, text)) continue;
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
      ADD_FAILURE() << screen.name << ": " << what << " is not drawn in its colour (covered, or faded)";
      continue;
    }
    EXPECT_GE(measured.ratio, RequiredContrast(size))
        << screen.name << ": " << what << " reads at " << measured.ratio << ":1; see " << shot;
  }
  EXPECT_GT(read, 0) << "no text shown on " << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrast, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace testsupport
