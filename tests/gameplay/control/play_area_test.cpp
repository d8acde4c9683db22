// The play area: the side and sight rules on their own, then the ball on real physics: held back
// by a block while the camera rolls on (framed by the tilt until no tilt can show it, then lost),
// pushed towards the track's sides, framed by the sliding camera.
#include "gameplay/play_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../ball/ball_scene.h"
#include "engine/camera.h"
#include "engine/physics/rigid_body.h"

namespace {

using balltest::BallScene;
using balltest::State;
using vok::application::entities::Character;
using vok::application::entities::DesignPoint;
using vok::application::entities::FellOff;
using vok::application::entities::KeepOnTrack;
using vok::application::entities::OutOfView;
using vok::application::entities::PlayArea;

struct TrackCase {
  const char* name;
  float x, speedX, expectedChange;
  float left = -3.65f, right = 3.65f;  // the play area's sides
};

class KeepOnTrackRule : public ::testing::TestWithParam<TrackCase> {};

TEST_P(KeepOnTrackRule, StopsOnlyTheMotionOffTheSideAtTheSide) {
  PlayArea area;
  area.left = GetParam().left;
  area.right = GetParam().right;
  constexpr float kStep = 0.02f;
  EXPECT_NEAR(KeepOnTrack(area, GetParam().x, GetParam().speedX, kStep), GetParam().expectedChange, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    PlayArea, KeepOnTrackRule,
    ::testing::Values(TrackCase{"Inside", 3, 5, 0}, TrackCase{"OutRight", 3.7f, 2, -2},
                      TrackCase{"OutLeft", -3.7f, -2, 2}, TrackCase{"ComingBackIn", 3.7f, -2, 0},
                      // 10 u/s would carry it 0.2 past 3.5: slowed to reach 3.65
                      TrackCase{"FastTowardsTheRightSide", 3.5f, 10, -2.5f},
                      TrackCase{"FastTowardsTheLeftSide", -3.5f, -10, 2.5f},
                      TrackCase{"FastInTheMiddle", 0, 10, 0},
                      // sides of their own, as on the game's track
                      TrackCase{"NearerRightSide", 3.1f, 10, -7.5f, -3.65f, 3.15f},
                      TrackCase{"FartherLeftSideStillOpen", -3.9f, -5, 0, -4.15f, 3.15f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FallCase {
  const char* name;
  float y;
  bool fellOff;
};

class FellOffRule : public ::testing::TestWithParam<FallCase> {};

TEST_P(FellOffRule, OnlyABallUnderTheTracksSurfaceFellOff) {
  EXPECT_EQ(FellOff(PlayArea{}, GetParam().y), GetParam().fellOff);
}

INSTANTIATE_TEST_SUITE_P(PlayArea, FellOffRule,
                         ::testing::Values(FallCase{"Rolling", Character::kRestHeight, false},
                                           FallCase{"BouncedUp", 2, false}, FallCase{"Dipping", 0, false},
                                           FallCase{"DroppedOffTheSide", -0.5f, true},
                                           FallCase{"FarBelow", -30, true}, FallCase{"NoHeight", NAN, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SightCase {
  const char* name;
  engine::Vec3 drawn;  // design x, y and depth ahead of the camera
  bool outOfView;
};

class OutOfViewRule : public ::testing::TestWithParam<SightCase> {};

TEST_P(OutOfViewRule, OnlyABallThePlayerCannotSeeIsOut) {
  PlayArea area;
  area.bottom = 150;  // the banner strip's top
  EXPECT_EQ(OutOfView(area, GetParam().drawn), GetParam().outOfView);
}

INSTANTIATE_TEST_SUITE_P(PlayArea, OutOfViewRule,
                         ::testing::Values(SightCase{"AheadOnScreen", {540, 900, 8}, false},
                                           SightCase{"JustAboveTheStrip", {540, 155, 2}, false},
                                           SightCase{"UnderTheStrip", {540, 140, 2}, true},
                                           SightCase{"NearASideStillOnScreen", {5, 900, 8}, false},
                                           SightCase{"BesideTheLeftSide", {-5, 900, 8}, true},
                                           SightCase{"BesideTheRightSide", {1085, 900, 8}, true},
                                           SightCase{"BehindTheCamera", {540, 900, -1}, true},
                                           SightCase{"NoPointAtAll", {NAN, NAN, 8}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

engine::Vec3 Drawn(const BallScene& s) {
  return DesignPoint(s.camera().transform(), *s.camera().camera, s.ball().transform().position());
}

void StartRun(BallScene& s) {
  s.controller->state = State::GAME;
  s.control().OnGame();
}

TEST(PlayAreaOnPhysics, BallAtRestIsDrawnWellAboveTheBanner) {
  BallScene s;
  s.Frames(2);
  const engine::Vec3 home = Drawn(s);
  EXPECT_GT(home.y, s.camera().tiltFraming.lowest + 200);
  EXPECT_GT(home.x, 270);
  EXPECT_LT(home.x, 810);
}

TEST(PlayAreaOnPhysics, CameraTiltsToKeepABallHeldBackByABlockAboveTheBanner) {
  BallScene s;
  // A solid block of neither colour across the whole track, just ahead of the ball.
  s.AddBox("wall", {0, 0.5f, 2}, {20, 1, 0.5f}, 0);
  StartRun(s);
  const float lowest = s.camera().tiltFraming.lowest;
  int held = 0;
  // Until the camera is nearly over the ball: beyond that no tilt can show it.
  while (s.camera().transform().position().z < s.ball().transform().position().z - 1.5f && held < 10 * 60) {
    s.Frames(1);
    ++held;
    ASSERT_GE(Drawn(s).y, lowest - 2) << "frame " << held;
  }
  EXPECT_GT(held, 60) << "the block must hold the ball back while the camera rolls on";
  EXPECT_LT(s.ball().transform().position().z, 2) << "held behind the block";
  EXPECT_GT(engine::EulerDegreesFromQuat(s.camera().transform().rotation()).x, 50)
      << "the camera looks further down than at its start (45)";
}

// Past the tilt's reach the ball slips out of sight: after the grace the run is lost, with its
// own cause, as an enemy would end it.
TEST(PlayAreaOnPhysics, ABallHeldOutOfViewByABlockLosesTheRunAfterTheGrace) {
  BallScene s;
  s.AddBox("wall", {0, 0.5f, 2}, {20, 1, 0.5f}, 0);
  StartRun(s);
  const PlayArea& area = s.control().playArea;
  ASSERT_GT(area.outOfView, 0.25f) << "a player needs a moment to bring the ball back";
  int outFrames = 0, frames = 0;
  while (s.controller->state == State::GAME && frames < 20 * 60) {
    s.Frames(1);
    ++frames;
    if (s.controller->state == State::GAME && OutOfView(area, Drawn(s))) ++outFrames;
  }
  ASSERT_EQ(s.controller->state, State::LOSE) << "the camera rolled on for 20 s";
  ASSERT_EQ(s.counter->fails.size(), 1u);
  EXPECT_EQ(s.counter->fails[0], Character::kLeftViewCause);
  // Frames of 1/60 s: the physics steps (1/50 s) count the time out of view.
  EXPECT_GE(outFrames / 60.0f, area.outOfView - 0.05f);
  EXPECT_LE(outFrames / 60.0f, area.outOfView + 0.05f);
  EXPECT_LT(s.ball().transform().position().z, 2) << "still behind the block";
}

// A ball that dropped off the track's side is drawn inside the screen, but under the track:
// nobody sees it, so it loses the run as a ball out of view does.
TEST(PlayAreaOnPhysics, ABallThatFellOffTheTrackLosesTheRunThoughItIsDrawnOnTheScreen) {
  BallScene s;
  StartRun(s);
  const PlayArea& area = s.control().playArea;
  int frames = 0;
  while (s.controller->state == State::GAME && frames < 3 * 60) {
    // Under the floor, a little ahead of the camera, as after a drop off the side.
    const float cameraZ = s.camera().transform().position().z;
    s.ball().transform().SetPosition({1, -2, cameraZ + 6});
    if (frames == 0) ASSERT_FALSE(OutOfView(area, Drawn(s))) << "drawn on the screen";
    s.Frames(1);
    ++frames;
  }
  ASSERT_EQ(s.controller->state, State::LOSE);
  ASSERT_EQ(s.counter->fails.size(), 1u);
  EXPECT_EQ(s.counter->fails[0], Character::kLeftViewCause);
  EXPECT_NEAR(frames / 60.0f, area.outOfView, 0.1f);
}

// A ball in the outer lanes or just above the strip is seen, so the run goes on.
TEST(PlayAreaOnPhysics, ABallAtTheEdgesOfTheViewIsNotLost) {
  for (const float lane : {3.6f, -3.6f}) {
    SCOPED_TRACE(lane);
    BallScene s;
    StartRun(s);
    engine::Transform& ball = s.ball().transform();
    for (int i = 0; i < 3 * 60; ++i) {
      // Held where the tilt keeps it drawn lowest: level with the camera's start distance.
      ball.SetPosition({lane, Character::kRestHeight, s.camera().transform().position().z + 1.5f});
      s.Frames(1);
    }
    EXPECT_EQ(s.controller->state, State::GAME);
    EXPECT_TRUE(s.counter->fails.empty());
  }
}

// The track is wider than the screen at the ball's row: in its outer lanes the ball would be
// drawn beside the screen without the camera's slide.
TEST(PlayAreaOnPhysics, CameraSlidesToKeepABallInTheOuterLanesOnTheScreenThenComesBack) {
  for (const float lane : {3.6f, -3.6f}) {
    SCOPED_TRACE(lane);
    BallScene s;
    StartRun(s);
    s.Frames(10);
    const float margin = s.camera().sideFraming.margin;
    engine::Transform& ball = s.ball().transform();
    for (int i = 0; i < 2 * 60; ++i) {
      ball.SetPosition({lane, Character::kRestHeight, ball.position().z});
      s.Frames(1);
      const float x = Drawn(s).x;
      ASSERT_GE(x, margin - 1) << "frame " << i;
      ASSERT_LE(x, 1080 - margin + 1) << "frame " << i;
    }
    EXPECT_EQ(s.controller->state, State::GAME);
    for (int i = 0; i < 3 * 60; ++i) {
      ball.SetPosition({0, Character::kRestHeight, ball.position().z});
      s.Frames(1);
    }
    EXPECT_NEAR(s.camera().transform().position().x, s.camera().initPos.x, 0.05f);
    EXPECT_EQ(s.controller->state, State::GAME);
  }
}

TEST(PlayAreaOnPhysics, SteeringNeverRollsTheBallOffTheTracksSide) {
  // A steady push, and a flick fast enough to cross the whole side lane within one step.
  for (const float push : {6.0f, -6.0f, 400.0f, -400.0f}) {
    SCOPED_TRACE(push);
    BallScene s;
    StartRun(s);
    s.Frames(10);
    const PlayArea& area = s.control().playArea;
    float lowest = 0, highest = 0;
    for (int i = 0; i < 2 * 50 + 60; ++i) {
      if (i < 2 * 50)
        s.ball().components.rigidbody->AddForce({push * 0.05f, 0, 0}, engine::ForceMode::VELOCITY_CHANGE);
      s.Frames(1);
      lowest = std::min(lowest, s.ball().transform().position().x);
      highest = std::max(highest, s.ball().transform().position().x);
    }
    // Not a step past the side: on the real track a ball beyond it drops off.
    EXPECT_GT(lowest, area.left - 0.05f) << "the ball stays over the track";
    EXPECT_LT(highest, area.right + 0.05f) << "the ball stays over the track";
    EXPECT_NEAR(s.ball().transform().position().y, Character::kRestHeight, 0.05f);
    EXPECT_EQ(s.controller->state, State::GAME);
  }
}

}  // namespace
