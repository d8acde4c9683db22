// Easing curves: fixed ends, the in/out mirror, halves that meet, and the overshoot of back
// and elastic curves.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Ease;
using engine::EvaluateEase;

// Walks the Ease enum as a dense range of integers from 0 to kLast, so each curve is checked
// without being named. The tests depend on the enum's order: LINEAR first, then families of three,
// with the back and elastic families side by side. A curve added after kLast is not covered until
// kLast moves to it.
constexpr Ease kLast = Ease::IN_OUT_BOUNCE;
constexpr int kCount = static_cast<int>(kLast) + 1;

TEST(TweenEase, EveryCurveMapsZeroToZeroAndOneToOne) {
  for (int e = 0; e < kCount; ++e) {
    const auto ease = static_cast<Ease>(e);
    for (const float period : {0.0f, 0.6f}) {
      EXPECT_EQ(EvaluateEase(ease, 0, 0, period), 0) << e;
      EXPECT_NEAR(EvaluateEase(ease, 1, 0, period), 1, 1e-6) << e;
      EXPECT_NEAR(EvaluateEase(ease, 1e-7f, 0, period), 0, 1e-3) << e;  // no jump just after the start
      // Floats just below 1 are about 6e-8 apart, so 1 - 1e-7f stays below 1 and samples the
      // curve, not its end.
      EXPECT_NEAR(EvaluateEase(ease, 1 - 1e-7f, 0, period), 1, 1e-3) << e;
    }
  }
}

TEST(TweenEase, OutIsInMirroredAndInOutHalvesMeetInTheMiddle) {
  // Each family is IN, OUT, IN_OUT in a row after LINEAR.
  for (int in = 1; in + 2 < kCount; in += 3) {
    const auto easeIn = static_cast<Ease>(in), easeOut = static_cast<Ease>(in + 1),
               inOut = static_cast<Ease>(in + 2);
    for (float t = 0.05f; t < 1; t += 0.1f) {
      EXPECT_NEAR(EvaluateEase(easeOut, t), 1 - EvaluateEase(easeIn, 1 - t), 1e-5) << in << " at " << t;
      // The first half of IN_OUT is IN at half size in both time and value: where IN gives 0.25 at
      // 0.5, IN_OUT must give 0.125 at 0.25.
      EXPECT_NEAR(EvaluateEase(inOut, t / 2), EvaluateEase(easeIn, t) / 2, 1e-5) << in << " at " << t;
    }
    EXPECT_NEAR(EvaluateEase(inOut, 0.5f), 0.5f, 1e-5) << in;
  }
}

TEST(TweenEase, BackAndElasticOvershootWhileTheOthersStayInRange) {
  for (int e = 0; e < kCount; ++e) {
    const auto ease = static_cast<Ease>(e);
    float low = 0, high = 1;
    for (float t = 0; t <= 1; t += 0.001f) {
      low = std::min(low, EvaluateEase(ease, t, 0, 0.6f));
      high = std::max(high, EvaluateEase(ease, t, 0, 0.6f));
    }
    // A range test, so it holds only while the overshooting curves are contiguous in the enum. The
    // 1e-3 margin keeps rounding from counting as overshoot.
    const bool overshoots = ease >= Ease::IN_BACK && ease <= Ease::IN_OUT_ELASTIC;
    EXPECT_EQ(low < -1e-3f || high > 1 + 1e-3f, overshoots) << e;
  }
}

TEST(TweenEase, ElasticAmplitudeZeroMeansOneAndPeriodSetsTheWaves) {
  for (float t = 0.05f; t < 1; t += 0.1f)
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OUT_ELASTIC, t, 0, 0.6f), EvaluateEase(Ease::OUT_ELASTIC, t, 1, 0.6f));
  // Counts how often the curve rises through its final value of 1. Starting previous at 0 keeps
  // the first sample from counting; a shorter period must give more crossings.
  auto crossings = [](float period) {
    int n = 0;
    float previous = 0;
    for (float t = 0.001f; t < 1; t += 0.001f) {
      const float v = EvaluateEase(Ease::OUT_ELASTIC, t, 0, period) - 1;
      if (previous < 0 && v >= 0) ++n;
      previous = v;
    }
    return n;
  };
  EXPECT_GT(crossings(0.15f), crossings(0.6f));
  EXPECT_GE(crossings(0.6f), 1);
}

}  // namespace
