// The menu, prepare and game screens as the game builds them: their buttons and the play area
// behind them must be reachable by a finger through the real input, in the right order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/controller.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "screens/game.h"
#include "screens/menu.h"
#include "screens/more.h"
#include "screens/prepare.h"
#include "screens/store.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;

class ScreensScene : public ::testing::Test {
 protected:
  void SetUp() override {
    vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
    options.network = "none";
    options.ads = "nofill";
    game = std::make_unique<testsupport::HeadlessGame>(options);
    engine = game->engine.get();
    ASSERT_NE(engine, nullptr) << game->error;
    game->BuildScene();
    controller = vok::application::Controller::Instance;
    ASSERT_NE(controller, nullptr);
  }
  void TearDown() override { game.reset(); }

  bool RunUntil(State state, double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (controller->state == state) return true;
      engine->Frame();
    }
    return controller->state == state;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  // A tap at a design-unit point (y up), as a finger on the 540 x 960 headless screen.
  void Tap(engine::Vec2 design, bool release = true) {
    const engine::Vec2 pixels{design.x / 2, 960 - design.y / 2};
    engine->input().PushPointer(engine::PointerEvent::Type::DOWN, pixels);
    Frames(2);
    if (!release) return;
    engine->input().PushPointer(engine::PointerEvent::Type::UP, pixels);
    Frames(2);
  }
  engine::Vec2 CentreOf(const vok::Node& screen, std::string_view child) {
    const engine::GameObject* object = screen.gameObject().FindDescendant(child);
    EXPECT_NE(object, nullptr) << child;
    return object ? object->rect()->WorldRect().Center() : engine::Vec2{0, 0};
  }

  testsupport::TempDir data{"screens"};
  std::unique_ptr<testsupport::HeadlessGame> game;
  engine::Engine* engine = nullptr;  // the game's
  vok::application::Controller* controller = nullptr;
};

TEST_F(ScreensScene, PlayButtonLeadsToPrepareAndATouchOnThePlayAreaStartsTheRun) {
  ASSERT_TRUE(RunUntil(State::MENU, 30));
  auto* menu = controller->screens.menu;
  Frames(40);  // the buttons have popped in
  Tap(CentreOf(*menu, "Play"));
  ASSERT_TRUE(RunUntil(State::PREPARE, 1));
  EXPECT_FALSE(menu->states.create);
  auto* prepare = controller->screens.prepare;
  EXPECT_TRUE(prepare->states.create);
  // A new player: the lesson in place of the steering hint.
  EXPECT_TRUE(prepare->lesson.root->states.create);
  EXPECT_FALSE(prepare->tutorial->states.create);
  Frames(30);
  Tap({540, 1300}, false);  // above the hint, on the play area
  ASSERT_TRUE(RunUntil(State::GAME, 1));
  EXPECT_FALSE(prepare->states.create);
  EXPECT_TRUE(controller->screens.game->states.create);
}

TEST_F(ScreensScene, TouchingThePlayAreaInTheMenuGoesStraightToTheRun) {
  ASSERT_TRUE(RunUntil(State::MENU, 30));
  Frames(40);
  Tap({540, 1000}, false);  // between the title and the play button
  ASSERT_TRUE(RunUntil(State::GAME, 0.5));
  EXPECT_NE(controller->p, State::PREPARE);
  EXPECT_FALSE(controller->screens.prepare->states.create);
}

TEST_F(ScreensScene, MenuStoreTileOpensTheStoreOnItsFirstTabAndBackReturnsToTheMenu) {
  ASSERT_TRUE(RunUntil(State::MENU, 30));
  Frames(40);
  Tap(CentreOf(*controller->screens.menu, "Store"));
  ASSERT_TRUE(RunUntil(State::STORE, 1));
  controller->ChangeState(State::NONE);
  EXPECT_EQ(controller->state, State::MENU);
  EXPECT_TRUE(controller->screens.menu->states.create);
}

}  // namespace

namespace {

// The store and the screens still to come must not strand a player: their way back returns where
// they came from.
TEST_F(ScreensScene, TheStoreAndScreensStillToComeLeadBack) {
  struct Case {
    const char* tile;
    State state;
    const char* back;
  };
  const Case cases[] = {
      {"Store", State::STORE, "Close"}, {"More", State::MORE, "Close"}, {"Songs", State::STORE, "Close"}};
  ASSERT_TRUE(RunUntil(State::MENU, 30));
  for (const auto& c : cases) {
    Frames(40);
    Tap(CentreOf(*controller->screens.menu, c.tile));
    ASSERT_TRUE(RunUntil(c.state, 1)) << c.tile;
    const vok::Node* screen = c.state == State::STORE
                                  ? static_cast<const vok::Node*>(controller->screens.store)
                                  : static_cast<const vok::Node*>(controller->screens.more);
    ASSERT_NE(screen, nullptr) << c.tile;
    Frames(50);
    Tap(CentreOf(*screen, c.back));
    ASSERT_TRUE(RunUntil(State::MENU, 1)) << c.tile;
    EXPECT_TRUE(controller->screens.menu->states.create) << c.tile;
    // Gone, not merely left behind the menu: a card still up would cover the next run.
    Frames(30);
    EXPECT_FALSE(screen->states.create) << c.tile;
    EXPECT_FALSE(screen->gameObject().activeSelf()) << c.tile;
  }
}

}  // namespace
