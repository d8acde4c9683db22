// The steering entity on a real headless engine, fed through the input queue and the touch area.
#include <gtest/gtest.h>

#include "../ball/ball_scene.h"
#include "engine/physics/rigid_body.h"

namespace {

using balltest::BallScene;
using balltest::State;
using Type = engine::PointerEvent::Type;

// The single frame after the press must both change the state and hand the camera its speed, as
// the checks follow it directly.
TEST(Control, PressInMenuStartsTheRunAndIsTheDragOrigin) {
  BallScene s;
  s.controller->state = State::MENU;
  s.Frames(5);
  s.input().PushPointer(Type::DOWN, {270, 600});
  s.Frames(1);
  EXPECT_EQ(s.controller->state, State::GAME);
  EXPECT_GT(s.camera().speed.z, 0) << "the run speed went to the camera";
  s.Frames(10);  // finger held still
  EXPECT_NEAR(s.ball().components.rigidbody->velocity().x, 0, 0.05f) << "no jump on the first contact";
  for (int i = 0; i < 10; ++i) {
    // One move of 4 px per frame, from 274 to 310, gives the steering a steady drag instead of one
    // jump.
    s.input().PushPointer(Type::MOVE, {270.0f + 4 * (i + 1), 600});
    s.Frames(1);
  }
  EXPECT_GT(s.ball().components.rigidbody->velocity().x, 1) << "a drag to the right pushes towards +x";
}

// The pull acts only while the ball is slower than the camera, so its speed hovers around the
// camera's rather than matching it; the check allows 30 % either way.
TEST(Control, LiftedFingerKeepsTheBallWithTheCamera) {
  BallScene s;
  s.controller->state = State::PREPARE;
  s.Frames(2);
  s.input().PushPointer(Type::DOWN, {270, 600});
  s.Frames(1);
  s.input().PushPointer(Type::UP, {270, 600});
  ASSERT_EQ(s.controller->state, State::GAME);
  s.Frames(180);
  const float vBall = s.ball().components.rigidbody->velocity().z;
  const float vCam = s.camera().Velocity().z;
  EXPECT_GT(vBall, vCam * 0.7f);
  EXPECT_LT(vBall, vCam * 1.3f);
}

// 125 frames are 2.08 s, so two reports are due and a third is not. The camera has rolled on since
// the last one, hence "at most" its present z.
TEST(Control, ReportsTheCameraDistanceAboutOnceASecond) {
  BallScene s;
  s.controller->state = State::GAME;
  s.camera().SetSpeed(1);
  s.Frames(125);  // a little over two seconds
  ASSERT_EQ(s.counter->progress.size(), 2u);
  const float z = s.camera().transform().position().z;
  EXPECT_LE(s.counter->progress.back(), static_cast<int>(z));
  EXPECT_LT(s.counter->progress[0], s.counter->progress[1]);
}

TEST(Control, ProgressStopsAtTheLossWhileTheCameraRollsOn) {
  BallScene s;
  s.controller->state = State::GAME;
  s.camera().SetSpeed(1);
  s.Frames(150);  // two reports, then half a second more
  ASSERT_EQ(s.counter->progress.size(), 2u);
  // ChangeState is used rather than a write to `state`, because the loss hooks have to run. No
  // frame passes before z is read, so the report must equal it, cut to a whole number.
  s.controller->ChangeState(State::LOSE);
  const float zAtLoss = s.camera().transform().position().z;
  ASSERT_EQ(s.counter->progress.size(), 3u) << "the loss itself reports where the run stopped";
  EXPECT_EQ(s.counter->progress.back(), static_cast<int>(zAtLoss));
  s.camera().SetSpeed(1);  // the camera keeps moving behind the lose and revive screens
  // Five seconds at 2.16 units a second are about 10.8 units, far more than the one unit asked for
  // below.
  s.Frames(300);
  ASSERT_GT(s.camera().transform().position().z, zAtLoss + 1) << "the fixture must keep the camera rolling";
  EXPECT_EQ(s.counter->progress.size(), 3u) << "nothing reported outside GAME";
}

}  // namespace
