// Scripts played on the running game: through the menu's cards still to come and back, a tap
// on a covered button reaching the cover, and script time running on while the game's time
// scale is 0.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/controller.h"
#include "engine/canvas.h"
#include "engine/pointer_target.h"
#include "engine/scene.h"
#include "engine/ui_name.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::app::ScriptPlayer;

// A script that does not parse is reported with its error and gives an empty list. ASSERT cannot
// be used here, since it returns without a value.
std::vector<vok::app::ScriptStep> Steps(const std::string& text) {
  std::string error;
  auto steps = vok::app::ParseScript(text, &error);
  EXPECT_TRUE(steps) << error;
  return steps ? *steps : std::vector<vok::app::ScriptStep>{};
}

// Plays the script for at most `seconds` of frames; the step lines, parsed.
struct Played {
  // A status still at RUNNING when Play returns means that the frames ran out before the script
  // ended.
  ScriptPlayer::Status status = ScriptPlayer::Status::RUNNING;
  std::vector<nlohmann::json> lines;
};
// Drives engine and player in step, without any real waiting: 60 frames count as one second, so
// the default of 120 s allows 7,200 frames. It stops early once the script is done or has failed.
Played Play(engine::Engine& engine, const std::string& script, std::function<std::string()> state,
            double seconds = 120) {
  Played played;
  ScriptPlayer player(Steps(script), engine, std::move(state),
                      [&](const std::string& line) { played.lines.push_back(nlohmann::json::parse(line)); });
  for (long long i = 0;
       i < static_cast<long long>(seconds * 60) && played.status == ScriptPlayer::Status::RUNNING; ++i) {
    // The frame comes first, so that the player looks at the state this frame has produced and not
    // at the one before.
    engine.Frame();
    played.status = player.AfterFrame();
  }
  return played;
}

TEST(ScriptOnTheGame, GoesThroughTheStoreAndEveryComingSoonCardAndBackToTheMenu) {
  testsupport::TempDir data("script-cards");
  testsupport::HeadlessGame game(testsupport::HeadlessOptions(data.path()));
  ASSERT_TRUE(game.BuildScene()) << game.error;
  // The script has 17 steps without blank lines. The last expect asks for PLAY although the button
  // also shows a triangle before it, so a part of the text is enough.
  const Played played = Play(*game.engine,
                             "until MENU\n"
                             "tap menu.store\n"
                             "until STORE\n"
                             "expect store.tab.2 SONGS\n"
                             "tap store.close\n"
                             "until MENU\n"
                             "tap menu.songs\n"
                             "expect store.title STORE\n"
                             "back\n"  // the screens only log the back key: the store stays
                             "expect store.close X\n"
                             "tap store.close\n"
                             "until MENU\n"
                             "tap menu.more\n"
                             "until MORE\n"
                             "tap more.close\n"
                             "until MENU\n"
                             "expect menu.play PLAY\n",
                             vok::CurrentStateName);
  ASSERT_EQ(played.status, ScriptPlayer::Status::DONE)
      << (played.lines.empty() ? "" : played.lines.back().dump());
  ASSERT_EQ(played.lines.size(), 17u);
  // Starting at -1 lets the first step end on any frame from 0 on; after that each frame number
  // must be larger than the last.
  long long frame = -1;
  for (const auto& line : played.lines) {
    EXPECT_EQ(line["event"], "step");
    EXPECT_EQ(line["ok"], true) << line.dump();
    EXPECT_GT(line["frame"].get<long long>(), frame) << "two steps ended on one frame: " << line.dump();
    frame = line["frame"];
  }
  EXPECT_EQ(played.lines[1]["state"], "STORE");
  EXPECT_EQ(played.lines[4]["line"], 5);
  EXPECT_EQ(played.lines.back()["state"], "MENU");
}

// A bare interface on the real engine: a named button and, on a canvas above it, a cover.
struct CoveredButton : ::testing::Test {
  // The order of these two members matters: members are initialized in the order they are
  // declared, and Create is given the address of error.
  std::string error;
  std::unique_ptr<engine::Engine> engine = engine::Engine::Create(engine::EngineConfig{}, &error);
  struct Counting : engine::PointerTarget {
    int downs = 0, clicks = 0;
    void OnPointerDown(engine::Vec2) override { ++downs; }
    void OnPointerClick(engine::Vec2) override { ++clicks; }
  };
  // These pointers do not own anything. The scene owns the objects once Add has handed them over,
  // and the engine that holds the scene lives as long as the fixture.
  Counting* button = nullptr;
  Counting* cover = nullptr;
  engine::GameObject* coverObject = nullptr;

  // Builds a canvas with one named object on it and returns the object's click counter. The
  // reference stays valid after the moves, because moving a unique_ptr hands over ownership
  // without moving the object itself.
  Counting& Add(int order, const std::string& name, engine::UiName::Kind kind, engine::Vec2 at,
                engine::Vec2 size) {
    auto canvas = std::make_unique<engine::GameObject>("canvas");
    canvas->AddRect().size = {1080, 1920};
    canvas->AddComponent<engine::Canvas>().sortingOrder = order;
    auto object = std::make_unique<engine::GameObject>(name);
    auto& rect = object->AddRect();
    // With anchor and pivot both at 0, the position is that of the object's corner. The button at
    // {300, 800} with size {400, 200} therefore covers x 300 to 700 and y 800 to 1000.
    rect.anchor = rect.pivot = {0, 0};
    rect.anchoredPosition = at;
    rect.size = size;
    engine::SetUiName(*object, name, kind);
    auto& target = object->AddComponent<Counting>();
    canvas->AddChild(std::move(object));
    engine->scene().Add(std::move(canvas));
    return target;
  }
  void SetUp() override {
    ASSERT_TRUE(engine) << error;
    button = &Add(0, "menu.play", engine::UiName::Kind::ELEMENT, {300, 800}, {400, 200});
    // The higher sorting order, 10 against 0, puts the cover above the button, and its size fills
    // the whole canvas, so no point of the button is left free.
    cover = &Add(10, "popup", engine::UiName::Kind::PANEL, {0, 0}, {1080, 1920});
    coverObject = &cover->gameObject();
  }
  static std::string None() { return "NONE"; }
};

// The point 500 900 is the middle of the button: 300 + 400 / 2 and 800 + 200 / 2. A tap by
// coordinates does not look for a name, so it goes to whatever is on top.
TEST_F(CoveredButton, ATapOnTheButtonsPointReachesTheCover) {
  const Played played = Play(*engine, "tap 500 900\n", None);
  ASSERT_EQ(played.status, ScriptPlayer::Status::DONE);
  EXPECT_EQ(cover->clicks, 1);
  EXPECT_EQ(button->downs, 0);
}

TEST_F(CoveredButton, ATapByNameWaitsForTheCoverToGoAndFailsWithItsNameIfItStays) {
  const Played stays = Play(*engine, "tap menu.play\n", None);
  ASSERT_EQ(stays.status, ScriptPlayer::Status::FAILED);
  ASSERT_EQ(stays.lines.size(), 1u);
  EXPECT_EQ(stays.lines[0]["ok"], false);
  EXPECT_EQ(stays.lines[0]["why"], "menu.play is shown but covered by popup");
  // Five seconds at 60 frames each make 300, and the failure is reported on the frame after.
  EXPECT_EQ(stays.lines[0]["frame"].get<long long>(), 5 * 60 + 1) << "the wait is 5 s of frames";
  EXPECT_EQ(button->downs, 0);

  // The cover goes a second into the wait: the tap lands on the button.
  ScriptPlayer player(Steps("tap menu.play\n"), *engine, None, [](const std::string&) {});
  // The limit of 120 frames is two seconds, well within the five the tap may wait, so the script
  // cannot end here by running out of patience.
  for (int i = 0; i < 120 && player.status() == ScriptPlayer::Status::RUNNING; ++i) {
    // The cover is hidden before the frame is run, so that this same frame already sees the button
    // uncovered.
    if (i == 60) coverObject->SetActive(false);
    engine->Frame();
    player.AfterFrame();
  }
  EXPECT_EQ(player.status(), ScriptPlayer::Status::DONE);
  EXPECT_EQ(button->clicks, 1);
}

TEST_F(CoveredButton, ScriptTimeRunsOnWhileTheGameTimeStandsStill) {
  engine->time().timeScale = 0;  // as while an ad is open
  // The limit of 3 s is 180 frames. If script time followed the time scale, the wait would never
  // end and the status would still be RUNNING.
  const Played played = Play(*engine, "wait 1\n", None, 3);
  ASSERT_EQ(played.status, ScriptPlayer::Status::DONE);
  EXPECT_NEAR(played.lines[0]["frame"].get<double>(), 61, 1);
  // The game's own clock has not moved at all, which shows that the wait was not measured by it.
  EXPECT_EQ(engine->time().time, 0);
}

}  // namespace
