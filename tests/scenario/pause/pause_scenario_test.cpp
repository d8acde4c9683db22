// A paused run stands still: the song, the camera and the level progress stay where they were
// for as long as the panel is up, and carry on from there; the menu button leaves the run.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "engine/game_object.h"
#include "engine/ui_query.h"
#include "gameplay/camera_controller.h"
#include "gameplay/counter.h"
#include "songs/controller_songs.h"
#include "songs/song_player.h"
#include "tests/app/autoplay/game_harness.h"

namespace {

using State = vok::application::Controller::State;

// Drives a whole game through its input queue, with taps on named objects and the back key, and
// reads the outcome from the controller. SetUp waits for MENU, taps the track and leaves each test
// in a run already under way. The tests then pause it and either compare snapshots across the
// pause or follow the way out to the menu and into a new run.
class PausedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.engine);
    controller = vok::application::Controller::Instance;
    ASSERT_TRUE(game.RunUntil([this] { return controller->state == State::MENU; }, 30));
    Frames(30);
    TapNamed("track.touch");
    ASSERT_TRUE(game.RunUntil([this] { return controller->state == State::GAME; }, 5));
    Frames(90);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game.engine->Frame();
  }
  // Halves the design centre and flips its y to get pixels, so (540, 480) becomes (270, 720).
  // Press and release are queued events, and the frames after each let the game take it in. The
  // assertion leaves just this helper: for an unknown name the test is marked failed but the
  // caller goes on.
  void TapNamed(const char* name) {
    engine::GameObject* object = engine::FindNamed(game.engine->scene(), name);
    ASSERT_NE(object, nullptr) << name;
    const engine::Vec2 design = engine::DesignRect(*object).Center();
    const engine::Vec2 pixels{design.x / 2, 960 - design.y / 2};
    game.engine->input().PushPointer(engine::PointerEvent::Type::DOWN, pixels);
    Frames(2);
    game.engine->input().PushPointer(engine::PointerEvent::Type::UP, pixels);
    Frames(2);
  }
  // An object that is absent and one that is hidden both give false.
  [[nodiscard]] bool Shown(const char* name) const {
    engine::GameObject* object = engine::FindNamed(game.engine->scene(), name);
    return object && engine::IsShown(*object);
  }
  struct Snapshot {
    double song;
    float cameraZ;
    int progress;
  };
  [[nodiscard]] Snapshot Take() const {
    return {controller->controllers.songs->player->heardPosition(),
            controller->cameras.main->gameObject().transform().position().z,
            controller->counter->values.levelProgress.progress};
  }

  // Declared before the game, which is built from its path and so must also be destroyed first.
  // The controller is a borrowed pointer, set in SetUp.
  testsupport::TempDir data{"pause"};
  gametest::Game game{data.path(), 1, ""};
  vok::application::Controller* controller = nullptr;
};

TEST_F(PausedRun, NothingMovesWhilePausedAndTheSongGoesOnFromWhereItStopped) {
  ASSERT_TRUE(Shown("game.pause"));
  TapNamed("game.pause");
  ASSERT_TRUE(controller->IsPause());
  ASSERT_TRUE(Shown("pause.resume"));
  // The bar catches up once a second with where the camera stands: let it, then nothing moves.
  Frames(70);
  const Snapshot paused = Take();
  Frames(300);
  const Snapshot later = Take();
  EXPECT_DOUBLE_EQ(later.song, paused.song);
  EXPECT_FLOAT_EQ(later.cameraZ, paused.cameraZ);
  EXPECT_EQ(later.progress, paused.progress);
  EXPECT_EQ(controller->state, State::GAME);

  TapNamed("pause.resume");
  EXPECT_FALSE(controller->IsPause());
  EXPECT_FALSE(Shown("pause.resume"));
  const double resumedAt = controller->controllers.songs->player->heardPosition();
  // Frames have already run since the tap on resume, so the song may be slightly ahead: up to 3 /
  // 60 = 0.05 s is allowed.
  EXPECT_NEAR(resumedAt, paused.song, 3.0 / 60) << "the music picks up where it stopped";
  Frames(60);
  EXPECT_GT(controller->controllers.songs->player->heardPosition(), resumedAt + 0.5);
  EXPECT_NE(Take().cameraZ, paused.cameraZ);
}

TEST_F(PausedRun, TheBackKeyPausesAndResumesAndTheMenuButtonLeavesTheRun) {
  game.engine->input().PushBack();
  Frames(2);
  ASSERT_TRUE(controller->IsPause()) << "the back key during a run pauses it";
  ASSERT_TRUE(Shown("pause.menu"));
  game.engine->input().PushBack();
  Frames(2);
  EXPECT_FALSE(controller->IsPause()) << "and again resumes it";
  Frames(10);
  // The back key has just resumed the run, so it is paused again to bring up the panel holding the
  // menu button.
  TapNamed("game.pause");
  TapNamed("pause.menu");
  ASSERT_TRUE(game.RunUntil([this] { return controller->state == State::MENU; }, 5));
  EXPECT_FALSE(controller->IsPause());
  EXPECT_FALSE(Shown("game.pause"));
  Frames(60);
  TapNamed("track.touch");
  EXPECT_TRUE(game.RunUntil([this] { return controller->state == State::GAME; }, 5)) << "a new run starts";
}

}  // namespace
