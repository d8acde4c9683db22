// How steering feels to a thumb, on the whole game through the real input: drags are measured
// as a share of the screen, so a drag across a third of it moves the ball the same way in a
// small window and a large one, and far enough to cross the track.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "gameplay/character.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;

// The ball's sideways travel after a drag to the right across a third of a W x H window, done
// in half a second as a thumb does it, and a second to settle.
float SidewaysTravel(int width, int height) {
  testsupport::TempDir data{"steer"};
  vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
  options.network = "none";
  options.seed = 3;
  testsupport::HeadlessGame game(options, width, height);
  EXPECT_TRUE(game.engine) << game.error;
  if (!game.BuildScene()) return 0;
  auto* controller = vok::application::Controller::Instance;
  EXPECT_TRUE(game.RunUntil([&] { return controller->state == State::MENU; }, 60));
  game.RunUntil([] { return false; }, 1);
  auto& input = game.engine->input();
  const engine::Vec2 start{width * 0.35f, height * 0.55f};
  input.PushPointer(engine::PointerEvent::Type::DOWN, start);
  EXPECT_TRUE(game.RunUntil([&] { return controller->state == State::GAME; }, 2));
  game.RunUntil([] { return false; }, 0.2);
  // From the left edge, so that crossing the whole track stays on it.
  engine::Transform& ball = controller->character->transform();
  ball.SetPosition({-3.5f, ball.position().y, ball.position().z});
  const float from = ball.position().x;
  constexpr int kFrames = 30;
  for (int frame = 1; frame <= kFrames; ++frame) {
    input.PushPointer(engine::PointerEvent::Type::MOVE, {start.x + width / 3.0f * frame / kFrames, start.y});
    game.engine->Frame();
  }
  input.PushPointer(engine::PointerEvent::Type::UP, {start.x + width / 3.0f, start.y});
  game.RunUntil([] { return false; }, 1);
  return controller->character->transform().position().x - from;
}

TEST(SteeringFeel, AThirdOfTheScreenCrossesTheTrackAtAnyWindowSize) {
  const float small = SidewaysTravel(540, 960);
  const float large = SidewaysTravel(1080, 1920);
  // About the track's width (8 units): enough to cross it; the track's sides stop the rest.
  EXPECT_GT(small, 6.0f);
  EXPECT_LT(small, 7.5f);
  EXPECT_NEAR(small, large, 0.1f * small);
}

}  // namespace
