// Time: scaled against unscaled, per-tween time scale, pause and play, when new tweens start,
// and deltas that make no sense.
#include <cmath>
#include <limits>

#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using TweenTime = TweenTest;

// Feeds the manager separate scaled and unscaled deltas and checks how far tweens get under a time
// scale, a pause, creation in mid-update or a senseless delta. `Update` takes the scaled delta
// first and the unscaled one second, and a tween follows the scaled one unless `SetUpdateUnscaled`
// is called.
TEST_F(TweenTime, AtTimeScaleZeroOnlyUnscaledTweensMove) {
  float unscaled = 0;
  Tween held = Value(1, 1);
  tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
      .SetEase(Ease::LINEAR)
      .SetUpdateUnscaled();
  for (int i = 0; i < 30; ++i) tweens.Update(0, kFrame);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_NEAR(unscaled, 0.5, 0.02);
  EXPECT_TRUE(held);
  // The deltas swap roles: now `value` moves to 0.5 and `unscaled` stays where it was.
  for (int i = 0; i < 30; ++i) tweens.Update(kFrame, 0);
  EXPECT_NEAR(value, 0.5, 0.02);
  EXPECT_NEAR(unscaled, 0.5, 0.02);
}

TEST_F(TweenTime, ATweensOwnTimeScaleSpeedsItUp) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(10, 1)).AppendCallback(Note("done")).SetTimeScale(2);
  // At double speed 0.25 s counts as 0.5 s, and the whole second is over after 0.5 s.
  Run(0.25f);
  EXPECT_NEAR(value, 5, 0.2);
  Run(0.3f);
  EXPECT_EQ(log, (Log{"done"}));
}

TEST_F(TweenTime, APausedTweenHoldsItsPlaceUntilPlayed) {
  Tween t = Value(10, 1);
  Run(0.5f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Run(2);
  EXPECT_NEAR(value, 5, 0.2);
  EXPECT_TRUE(t);
  t.Play();
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTime, TweensMadeByACallbackStartInTheNextUpdate) {
  Tween seq = tweens.Sequence();
  seq.AppendCallback([&] { tweens.Callback(Note("inner")); });
  tweens.Update(kFrame, kFrame);
  EXPECT_TRUE(log.empty());
  tweens.Update(kFrame, kFrame);
  EXPECT_EQ(log, (Log{"inner"}));
}

TEST_F(TweenTime, NegativeOrNonFiniteDeltasAdvanceNothing) {
  Tween t = Value(10, 1);
  Run(0.5f);
  // An infinite delta taken at face value would finish the tween, and a NaN would spoil its
  // position for good.
  for (const float bad :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    tweens.Update(bad, bad);
  EXPECT_NEAR(value, 5, 0.2);
  EXPECT_TRUE(t);
}

TEST_F(TweenTime, AHugeTimeScaleOnAShortEndlessLoopDoesNotHangTheFrame) {
  int ticks = 0;
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.001f).AppendCallback([&] { ++ticks; }).SetLoops(-1).SetTimeScale(1e9f);
  // One frame here asks for about 1.7e10 loops (1/60 s * 1e9 / 0.001 s). The update has to give up
  // part way, so the number of ticks is left open.
  tweens.Update(kFrame, kFrame);
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(seq);
}

}  // namespace
}  // namespace tween_test
