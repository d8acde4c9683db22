// Where a spin stops: the segment drawn is the one the disc brings under the pointer, every
// segment is drawn as often as the others over a seeded run, and the jitter stays inside a
// segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/math.h"
#include "rewards/display_wheel.h"

namespace vok::testing {
namespace {

using application::entities::DisplayWheel;

TEST(WheelLanding, TheDrawnSegmentIsTheOneUnderThePointerAndEachIsDrawnAlike) {
  Math::Seed(2026);
  constexpr int kSpins = 8000;
  std::array<int, DisplayWheel::kSegments> landed{};
  float lowest = 0, highest = 0;
  for (int spin = 0; spin < kSpins; ++spin) {
    const auto [index, jitter] = DisplayWheel::DrawLanding(DisplayWheel::kSegments);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, DisplayWheel::kSegments);
    ASSERT_LE(std::abs(jitter), DisplayWheel::kJitter);
    const float angle = DisplayWheel::LandingAngle(index, jitter);
    // Ten turns clockwise, then the segment's own offset.
    ASSERT_NEAR(angle, -3600.0f - 45.0f * static_cast<float>(index), DisplayWheel::kJitter);
    ASSERT_EQ(DisplayWheel::SegmentAt(angle), index) << "jitter " << jitter;
    ++landed[static_cast<std::size_t>(index)];
    lowest = std::min(lowest, jitter);
    highest = std::max(highest, jitter);
  }
  // Chi-square over 8 equally likely segments: above 24.3 happens once in a thousand.
  double chiSquare = 0;
  const double expected = kSpins / static_cast<double>(DisplayWheel::kSegments);
  for (const int count : landed) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 24.3) << "segments drawn unevenly";
  EXPECT_LT(lowest, -9.9f);
  EXPECT_GT(highest, 9.9f);
}

TEST(WheelLanding, TheSegmentUnderThePointerFollowsTheDiscBothWaysRound) {
  const struct {
    float angle;
    int segment;
  } cases[] = {
      {0, 0},    {-45, 1},   {-22, 0},   {-23, 1},        {45, 7},       {-315, 7},
      {-360, 0}, {-3600, 0}, {-3915, 7}, {-3690 + 10, 2}, {360 + 90, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWheel::SegmentAt(c.angle), c.segment) << c.angle;
}

}  // namespace
}  // namespace vok::testing
