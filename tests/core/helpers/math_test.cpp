// Math: inclusive ranges, the 101-value percentage draw, seeding and the float helpers.
#include "core/math.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

// Checks random draws by taking many of them and looking at their bounds, their spread and the
// values that turned up. The generator is shared state, so the tests that draw seed it first,
// which makes every run repeat the same numbers. The helpers at the end are plain functions and
// need no seed. With 400 draws from three values, missing one of them would be all but impossible
// for an even generator, so the size check proves that both ends can occur.
TEST(MathRandom, IntegerRangeIncludesBothEnds) {
  vok::Math::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int v = vok::Math::Random(0, 2);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(vok::Math::Random(3, 3), 3);
}

TEST(MathRandom, ReversedRangeIsReadTheRightWayRound) {
  vok::Math::Seed(1);
  for (int i = 0; i < 50; ++i) {
    const int v = vok::Math::Random(5, 2);
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 5);
  }
}

TEST(MathRandom, FloatRangeStaysInside) {
  vok::Math::Seed(3);
  for (int i = 0; i < 500; ++i) {
    const float v = vok::Math::Random(0.25f, 0.5f);
    ASSERT_GE(v, 0.25f);
    ASSERT_LE(v, 0.5f);
  }
  // Equal ends must return that value exactly; this also covers a call with double arguments.
  EXPECT_EQ(vok::Math::Random(2.0, 2.0), 2.0);
}

TEST(MathRandom, SameSeedGivesSameDraws) {
  auto draw = [] {
    std::array<int, 8> out{};
    for (int& v : out) v = vok::Math::Random(0, 1000);
    return out;
  };
  vok::Math::Seed(42);
  const auto first = draw();
  // Seeding again restarts the sequence. Without it the second draw would carry on where the first
  // stopped.
  vok::Math::Seed(42);
  EXPECT_EQ(draw(), first);
}

TEST(MathRandom, ElementOfListIsAlwaysFromTheList) {
  vok::Math::Seed(9);
  const std::array<int, 3> values{4, 8, 15};
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(vok::Math::Random(values));
  EXPECT_EQ(seen, (std::set<int>{4, 8, 15}));
}

// Probably(p) draws from 0..100 inclusive: 100 fails once in 101, 0 never succeeds.
TEST(MathProbably, IntegerPercentagesOverTheirWholeRange) {
  vok::Math::Seed(11);
  // Gives 20,200 draws, about 200 for each of the 101 possible values. A draw succeeds when it is
  // below p, so p = 1 succeeds only on 0, and p = 101 on every value.
  const int draws = 101 * 200;
  const struct {
    int p;
    double expectedRate;
  } cases[] = {{0, 0.0}, {1, 1.0 / 101}, {50, 50.0 / 101}, {100, 100.0 / 101}, {101, 1.0}, {-5, 0.0}};
  for (const auto& c : cases) {
    int hits = 0;
    for (int i = 0; i < draws; ++i) hits += vok::Math::Probably(c.p) ? 1 : 0;
    // The tolerance is wider than the step of 1/101, about 0.0099, so this line cannot tell 100
    // from 101 or 1 from 0. The exact checks below and the next test cover those edges.
    EXPECT_NEAR(static_cast<double>(hits) / draws, c.expectedRate, 0.012) << "p = " << c.p;
    if (c.p <= 0) EXPECT_EQ(hits, 0);
    if (c.p > 100) EXPECT_EQ(hits, draws);
  }
}

TEST(MathProbably, HundredFailsSometimes) {
  vok::Math::Seed(5);
  int misses = 0;
  for (int i = 0; i < 5000; ++i) misses += vok::Math::Probably(100) ? 0 : 1;
  // About 50 misses are expected in 5000 draws, so none at all would mean that 100 had become a
  // certainty.
  EXPECT_GT(misses, 0);
}

TEST(MathProbably, ChanceIsPlusOrMinusOne) {
  vok::Math::Seed(2);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(vok::Math::Chance(0.0), -1);
    const int c = vok::Math::Chance(50.0);
    EXPECT_TRUE(c == 1 || c == -1);
  }
}

TEST(MathHelpers, RangeClampsAndLerpClampsT) {
  EXPECT_EQ(vok::Math::Range(5, 0, 3), 3);
  EXPECT_EQ(vok::Math::Range(-1, 0, 3), 0);
  EXPECT_DOUBLE_EQ(vok::Math::Range(0.5, 0.0, 1.0), 0.5);
  EXPECT_FLOAT_EQ(vok::Math::Lerp(10, 20, 0.5f), 15);
  EXPECT_FLOAT_EQ(vok::Math::Lerp(10, 20, 2.0f), 20);
  EXPECT_FLOAT_EQ(vok::Math::Lerp(10, 20, -1.0f), 10);
}

TEST(MathHelpers, RoundGoesHalvesToEven) {
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (const auto& c : cases) EXPECT_EQ(vok::Math::Round(c.in), c.out) << c.in;
}

TEST(MathHelpers, AnglesConvertInDoublePrecision) {
  // The comparison allows only a few units in the last place of a double, so a conversion done in
  // float would fail.
  EXPECT_DOUBLE_EQ(vok::Math::Rad2Deg(3.14159265358979323846), 180.0);
  EXPECT_DOUBLE_EQ(vok::Math::Deg2Rad(90.0), 3.14159265358979323846 / 2);
}

}  // namespace
