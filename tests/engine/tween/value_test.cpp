// Value tweens of every type, relative ends, rotations the short way, eased overshoot, shakes
// and the random source behind them.
#include <cmath>
#include <limits>

#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using TweenValues = TweenTest;

// Animates numbers, vectors, colours and rotations over half a second, then checks shakes and
// random lengths. The helper captures its variable by reference, so that variable has to outlive
// the tween, and it sets no ease, leaving callers to ask for a linear one where a midpoint
// matters. Final values are mostly compared exactly, since a finished tween must write its end and
// not a rounded neighbour. Shakes and random intervals draw from the manager's random source,
// which `SetRandom` replaces.
template <class T>
Tween Animate(TweenManager& tweens, T& v, T end, bool relative = false) {
  return tweens.To([&v] { return v; }, [&v](T x) { v = x; }, end, 0.5f).SetRelative(relative);
}

TEST_F(TweenValues, EveryTypeEndsExactlyOnItsEnd) {
  Vec2 v2{1, 2};
  Vec3 v3{1, 2, 3};
  Vec4 v4{1, 2, 3, 4};
  Color color = Color::White();
  Animate(tweens, value, 7.0f);
  Animate(tweens, v2, Vec2(-1, 5));
  Animate(tweens, v3, Vec3(1, 1, 1), true);
  Animate(tweens, v4, Vec4(0, 0, 0, 1));
  Animate(tweens, color, Color{0.2f, 0.4f, 0.6f, 0});
  // Half way through, but with no ease chosen the exact midpoint is unknown, so just the range
  // from 2 to 5 is checked.
  Run(0.25f);
  EXPECT_GT(v2.y, 2);
  EXPECT_LT(v2.y, 5);
  Run(0.5f);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(v2, Vec2(-1, 5));
  // The end was given as relative: (1, 2, 3) + (1, 1, 1).
  EXPECT_EQ(v3, Vec3(2, 3, 4));
  EXPECT_EQ(v4, Vec4(0, 0, 0, 1));
  EXPECT_EQ(color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenValues, RotationsTakeTheShortWayRound) {
  Quat q(1, 0, 0, 0);
  const Vec3 up(0, 1, 0);
  // 350 degrees is the same orientation as -10, so the short way is 10 degrees backwards and half
  // time shows -5. The long way would show 175.
  Animate(tweens, q, glm::angleAxis(glm::radians(350.0f), up)).SetEase(Ease::LINEAR);
  Run(0.25f);
  const Vec3 forward = q * Vec3(0, 0, 1);
  EXPECT_NEAR(std::atan2(forward.x, forward.z), glm::radians(-5.0f), 0.01);
}

TEST_F(TweenValues, ARelativeRotationTurnsOnFromTheStart) {
  const Vec3 up(0, 1, 0);
  Quat q = glm::angleAxis(glm::radians(30.0f), up);
  Animate(tweens, q, glm::angleAxis(glm::radians(60.0f), up), true);
  Run(1);
  const Vec3 forward = q * Vec3(0, 0, 1);
  // 30 + 60 degrees. atan2 of x and z recovers the angle about y from the turned forward vector.
  EXPECT_NEAR(std::atan2(forward.x, forward.z), glm::radians(90.0f), 1e-4);
}

TEST_F(TweenValues, AnElasticEntranceOvershootsThenSettlesOnTheEnd) {
  Tween t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 300, 0.6f)
                .SetEase(Ease::OUT_ELASTIC, 0, 0.6f);
  float peak = 0;
  // 36 frames make up the full 0.6 s, so the tween ends within this loop. The peak has to pass
  // 310, clearly above the end value of 300.
  for (int i = 0; i < 36; ++i) {
    tweens.Update(kFrame, kFrame);
    peak = std::max(peak, value);
  }
  EXPECT_GT(peak, 310);
  EXPECT_FLOAT_EQ(value, 300);
  EXPECT_FALSE(t);
}

TEST_F(TweenValues, AShakeStaysWithinItsStrengthFadesAndEndsOnItsStart) {
  const Vec3 start{1, 2, 3};
  Vec3 p = start;
  float early = 0, late = 0, largest = 0;
  int frame = 0;
  tweens.Shake([&] { return p; },
               [&](Vec3 v) {
                 p = v;
                 const float d = glm::length(p - start);
                 largest = std::max(largest, d);
                 (frame < 15 ? early : late) = std::max(frame < 15 ? early : late, d);
               },
               1, 0.5f, 10, 90, true);
  // `frame` is shared with the setter above, which sorts distances into the first 15 frames (a
  // quarter of a second) and the rest. 70 frames outlast the 1 s shake, so its final write is
  // included.
  for (; frame < 70; ++frame) tweens.Update(kFrame, kFrame);
  EXPECT_EQ(p, start);
  EXPECT_LE(largest, 0.5f + 1e-5f);
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early);
}

TEST_F(TweenValues, AShakeMovesSmoothlyNotByJumps) {
  Vec3 p{0};
  float biggestStep = 0;
  tweens.Shake([&] { return p; },
               [&](Vec3 v) {
                 // Measured before `p` is overwritten, while it still holds the previous position.
                 // Two points within 0.5 of the start can lie 1.0 apart, so jumping straight
                 // between them could break the limit.
                 biggestStep = std::max(biggestStep, glm::length(v - p));
                 p = v;
               },
               0.5f, 0.5f, 10, 10, true);
  Run(0.6f);
  // 10 turns a second over 0.5 s at 60 frames a second: six frames from point to point.
  EXPECT_LT(biggestStep, 0.5f);
}

TEST_F(TweenValues, TheSameRandomSourceGivesTheSameShake) {
  // Each call has its own manager and generator, so no state leaks from one path to the next.
  // Equal paths for equal seeds mean that the shake takes its randomness from the given source
  // alone.
  auto path = [](int seed) {
    TweenManager m;
    std::mt19937 generator(seed);
    m.SetRandom([&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(generator); });
    Vec3 p{0};
    std::vector<Vec3> points;
    m.Shake([&] { return p; }, [&](Vec3 v) { points.push_back(p = v); }, 0.5f, 1, 10, 90, false);
    for (int i = 0; i < 40; ++i) m.Update(kFrame, kFrame);
    return points;
  };
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

TEST_F(TweenValues, RandomIntervalsStayInBoundsEvenWhenTheSourceMisbehaves) {
  // NaN needs care of its own: comparisons with it are false, so a plain range check can let it
  // through.
  const float outside[] = {-5.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()};
  for (const float drawn : outside) {
    tweens.SetRandom([drawn](float, float) { return drawn; });
    const float length = tweens.Interval(0.4f, 0.2f).Duration();  // bounds in either order
    EXPECT_GE(length, 0.2f) << drawn;
    EXPECT_LE(length, 0.4f) << drawn;
  }
  tweens.SetRandom(nullptr);  // back to the built-in generator
  for (int i = 0; i < 100; ++i) {
    const float length = tweens.Interval(0.2f, 0.4f).Duration();
    EXPECT_GE(length, 0.2f);
    EXPECT_LE(length, 0.4f);
  }
}

TEST_F(TweenValues, NonsenseLengthsAreTakenAsZero) {
  for (const float bad :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    value = 0;
    // A bad length becomes 0, so the first update puts `value` on 3 and ends the tween. Taken
    // literally, an infinite length would never finish.
    Tween t = Value(3, bad);
    EXPECT_EQ(t.Duration(), 0) << bad;
    tweens.Update(kFrame, kFrame);
    EXPECT_EQ(value, 3) << bad;
    EXPECT_FALSE(t) << bad;
  }
}

}  // namespace
}  // namespace tween_test
