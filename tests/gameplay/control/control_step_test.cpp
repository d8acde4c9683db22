// The steering step: clamp, damping, the finger-lifted pull and the run speed of each level.
#include "gameplay/control_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vok::application::entities::RunSpeed;
using vok::application::entities::SteeringInput;
using vok::application::entities::SteeringStep;

// Describes a finger that was already down before this step: `wentDown` and both velocities keep
// their defaults unless a test sets them.
SteeringInput Held(engine::Vec2 from, engine::Vec2 to) {
  SteeringInput in;
  in.held = true;
  in.lastMousePos = from;
  in.pointer = to;
  return in;
}

// Without the `wentDown` rule the way from {0, 0} to {300, 500}, some 583 px, would count as a
// drag and be applied at the full clamp.
TEST(SteeringStep, TouchDownOnlyRecordsTheOriginSoTheBallDoesNotJump) {
  SteeringInput in = Held({0, 0}, {300, 500});
  in.wentDown = true;
  in.ballVelocity = {1, 0, 2};
  const auto out = SteeringStep(in);
  EXPECT_FALSE(out.apply);
  EXPECT_EQ(out.lastMousePos, engine::Vec2(300, 500));
}

struct DragCase {
  const char* name;
  engine::Vec2 move;  // pointer travel in one step, y up
  engine::Vec3 expected;
};

class SteeringDrag : public testing::TestWithParam<DragCase> {};

// With the velocities left at their defaults only the drag counts: 10 px times 0.16 gives 1.6. The
// stored position is the real pointer, not the clamped one, so the cut-off part of a long drag is
// not made up in the next step.
TEST_P(SteeringDrag, DragOfOneStepBecomesAClampedVelocityChange) {
  const DragCase& c = GetParam();
  const auto out = SteeringStep(Held({500, 500}, engine::Vec2(500, 500) + c.move));
  ASSERT_TRUE(out.apply);
  EXPECT_NEAR(out.change.x, c.expected.x, 1e-4f);
  EXPECT_EQ(out.change.y, 0);
  EXPECT_NEAR(out.change.z, c.expected.z, 1e-4f);
  EXPECT_EQ(out.lastMousePos, engine::Vec2(500, 500) + c.move);
}

// The clamp works on the length of the travel, not on each axis: {60, 80} becomes {25.2, 33.6},
// and times 0.16 that is 4.032 and 5.376. Vertical pointer travel turns into change along z.
INSTANTIATE_TEST_SUITE_P(Cases, SteeringDrag,
                         testing::Values(DragCase{"RightWithinClamp", {10, 0}, {1.6f, 0, 0}},
                                         DragCase{"HundredRightTakenAs42", {100, 0}, {42 * 0.16f, 0, 0}},
                                         DragCase{"UpPushesForward", {0, 20}, {0, 0, 3.2f}},
                                         DragCase{"LeftAndDown", {-5, -10}, {-0.8f, 0, -1.6f}},
                                         // 3-4-5 triangle of length 100 keeps its direction at length 42.
                                         DragCase{"DiagonalClampKeepsDirection",
                                                  {60, 80},
                                                  {42 * 0.6f * 0.16f, 0, 42 * 0.8f * 0.16f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three parts add up. Sideways, 42 * 0.16 = 6.72 less a fifth of the ball's 2 gives 6.32. Forward,
// a fifth of 3 is taken off and the camera adds 4.2 / 4.2 = 1, which leaves 0.4.
TEST(SteeringStep, HeldStepDampsTheBallAndPullsItWithTheCamera) {
  SteeringInput in = Held({500, 500}, {600, 500});  // 100 px: clamped to 42
  in.ballVelocity = {2, -1, 3};
  in.cameraVelocity = {0, 0, 4.2f};
  const auto out = SteeringStep(in);
  EXPECT_NEAR(out.change.x, 6.72f - 2 / 5.0f, 1e-4f);
  EXPECT_NEAR(out.change.z, -3 / 5.0f + 1.0f, 1e-4f);
  EXPECT_EQ(out.change.y, 0) << "gravity alone acts on the vertical";
}

// At 5 against the camera's 4 not even the sideways speed of 1 is damped.
TEST(SteeringStep, LiftedFingerLeavesABallFasterThanTheCameraAlone) {
  SteeringInput in;
  in.ballVelocity = {1, 0, 5};
  in.cameraVelocity = {0, 0, 4};
  EXPECT_FALSE(SteeringStep(in).apply);
}

// The blend gives 0.8 sideways and 2.4 forward, so the changes are about -0.01 and +0.17: the ball
// gains forward speed and loses a little sideways.
TEST(SteeringStep, LiftedFingerPullsASlowerBallTowardsTheCamera) {
  SteeringInput in;
  in.ballVelocity = {1, 0, 2};
  in.cameraVelocity = {0, 0, 4};
  const auto out = SteeringStep(in);
  ASSERT_TRUE(out.apply);
  // lerp(v, c, 0.2) / 4.2 - v / 5
  EXPECT_NEAR(out.change.x, 0.8f / 4.2f - 0.2f, 1e-5f);
  EXPECT_NEAR(out.change.z, 2.4f / 4.2f - 0.4f, 1e-5f);
}

// The bad velocity also voids the valid 10 px drag on both axes: the change is zero, though the
// step still asks to be applied.
TEST(SteeringStep, NonNumericVelocityNeverReachesTheBody) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SteeringInput in = Held({0, 0}, {10, 10});
  in.ballVelocity = {nan, 0, std::numeric_limits<float>::infinity()};
  const auto out = SteeringStep(in);
  ASSERT_TRUE(out.apply);
  EXPECT_EQ(out.change.x, 0);
  EXPECT_EQ(out.change.z, 0);
}

// Levels 0 to 3 give 1.5 + 0.25, and from level 4 on it is 1.5 + 0.5. The addition does not grow
// further, so level 500 runs as fast as level 4.
TEST(RunSpeed, FirstFourLevelsAddAQuarterLaterOnesAHalf) {
  const struct {
    int level;
    float expected;
  } cases[] = {{0, 1.75f}, {3, 1.75f}, {4, 2.0f}, {10, 2.0f}, {11, 2.0f}, {500, 2.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RunSpeed(1.5f, c.level), c.expected) << "level " << c.level;
}

}  // namespace
