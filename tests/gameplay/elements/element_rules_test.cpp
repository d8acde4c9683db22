// The pulse, patrol and leaving-the-scene arithmetic of track elements.
#include "gameplay/element_rules.h"

#include <gtest/gtest.h>

#include "gameplay/decoration_pulse.h"

namespace {

using namespace vok::application::entities;

TEST(BeatPulse, NeverPassesOneAndAHalfTimesTheOriginalScale) {
  const struct {
    float o, s, r, grow, back;
  } cases[] = {
      {1, 1, 0.4f, 0.4f, 0.4f},     // from rest: the whole draw, back in r seconds
      {1, 1, 0.6f, 0.5f, 0.3f},     // a large draw from rest is capped, its return halved
      {1, 1.4f, 0.6f, 0.1f, 0.5f},  // mid-pulse: capped at 1.5, the return halved
      {2, 2, 1, 1, 1},              // exactly at the cap is not capped
      {1, 1.5f, 0.5f, 0, 0.5f},     // already at the cap: no growth
  };
  for (const auto& c : cases) {
    const BeatPulse p = PlanBeatPulse(c.o, c.s, c.r);
    EXPECT_NEAR(p.grow, c.grow, 1e-5f) << c.o << " " << c.s << " " << c.r;
    EXPECT_NEAR(p.back, c.back, 1e-5f) << c.o << " " << c.s << " " << c.r;
    EXPECT_LE(c.s + p.grow, c.o * 1.5f + 1e-5f);
  }
}

TEST(ElementPatrol, TurnsBackPastItsHalfWidthOrTheTrackEdge) {
  // Velocity 2, move 1, physics step 0.02: 0.04 units a frame.
  float x = 0;
  int frames = 0;
  bool turned = false;
  while (!turned && frames < 1000) {
    const PatrolStep s = StepPatrol(x, 0, 1, 2, 1, 0.02f, 3);
    x = s.value;
    turned = s.turn;
    ++frames;
  }
  EXPECT_TRUE(turned);
  EXPECT_GT(x, 1);
  EXPECT_LT(x, 1.05f);
  EXPECT_GE(frames, 25);  // 0.04 a frame: about a second of patrol to cover one unit

  // Starting near the edge, |x| > 3 turns it before its half-width does.
  EXPECT_TRUE(StepPatrol(2.99f, 2.5f, 1, 2, 10, 0.02f, 3).turn);
  EXPECT_FALSE(StepPatrol(-2.9f, -2.5f, -1, 2, 10, 0.02f, 3).turn);
  // Along z there is no edge.
  EXPECT_FALSE(StepPatrol(50, 45, 1, 2, 10, 0.02f).turn);
}

TEST(ElementLeaving, BehindFallenOrAsideOfTheCamera) {
  const engine::Vec3 camera{0.5f, 3, 20};
  const struct {
    engine::Vec3 position;
    bool leaves;
  } cases[] = {
      {{0, 0, 16.5f}, false},                            // 3.5 behind
      {{0, 0, 15.9f}, true},                             // more than 4 behind
      {{0, -9.9f, 30}, false}, {{0, -10.1f, 30}, true},  // fell off
      {{10.4f, 0, 30}, false}, {{-9.6f, 0, 30}, true},   // more than 10 aside
  };
  for (const auto& c : cases)
    EXPECT_EQ(ElementHasLeft(c.position, camera), c.leaves)
        << c.position.x << "," << c.position.y << "," << c.position.z;
  EXPECT_FALSE(FloorHasLeft(-14, 20, 30));
  EXPECT_TRUE(FloorHasLeft(-21, 20, 30));
}

}  // namespace
