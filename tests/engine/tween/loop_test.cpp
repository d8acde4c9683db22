// Loops of single tweens and sequences: restart from the first values, yoyo, incremental,
// endless, and random intervals drawn anew on each loop.
#include <cmath>

#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using TweenLoops = TweenTest;

// Steps looping tweens and sequences through small fixed frames and checks, at moments picked
// inside a loop, where the animated number stands and which callbacks have run. `Value` builds a
// tween over the fixture's shared `value`, `Note` builds a callback that writes to `log`, and
// `Run` moves the manager on. A tween takes its start from `value`, so a test that goes round
// several cases puts it back to 0 first. A handle turns false once its last loop ends, while a
// loop count of -1 keeps a top-level tween alive.
TEST_F(TweenLoops, ASingleTweenFollowsItsLoopType) {
  struct Case {
    LoopType type;
    float at1_5, at2_5, end;  // value after 1.5 s, 2.5 s and all three loops of 0 -> 10 in 1 s
  };
  // 1.5 s is half way through the second loop: RESTART is at 5 going up, YOYO at 5 coming down,
  // INCREMENTAL half way from 10 to 20. The third yoyo loop runs forward again, so it ends on 10.
  const Case cases[] = {
      {LoopType::RESTART, 5, 5, 10},
      {LoopType::YOYO, 5, 5, 10},
      {LoopType::INCREMENTAL, 15, 25, 30},
  };
  for (const Case& c : cases) {
    value = 0;
    Tween t = Value(10, 1).SetLoops(3, c.type);
    Run(1.5f);
    EXPECT_NEAR(value, c.at1_5, 0.2) << static_cast<int>(c.type);
    Run(1);
    EXPECT_NEAR(value, c.at2_5, 0.2) << static_cast<int>(c.type);
    Run(1);
    EXPECT_FLOAT_EQ(value, c.end) << static_cast<int>(c.type);
    EXPECT_FALSE(t);
  }
}

TEST_F(TweenLoops, YoyoGoesBackTowardsTheStart) {
  value = 2;
  Value(10, 1).SetLoops(2, LoopType::YOYO).OnComplete(Note("done"));
  // One second up from 2 to 10, then a quarter of the way back: 10 - 0.25 * 8 = 8.
  Run(1.25f);
  EXPECT_NEAR(value, 8, 0.2);
  Run(0.75f);
  EXPECT_FLOAT_EQ(value, 2);
  EXPECT_EQ(log, (Log{"done"}));
}

TEST_F(TweenLoops, AYoyoSequencePlaysItsValuesBackAndItsCallbacksForwardOnly) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(10, 1)).Append(Value(20, 1)).AppendCallback(Note("tick"));
  seq.SetLoops(3, LoopType::YOYO).OnComplete(Note("done"));
  // Loops run forward over 0 to 2 s, back over 2 to 4 s and forward over 4 to 6 s. At 2.5 s the
  // second tween is half undone (20 to 10 gives 15), at 3.5 s the first one is (5). The backward
  // loop passes the callback silently, hence two ticks for three loops.
  const struct {
    float at, value;
  } expected[] = {{0.5f, 5}, {1.5f, 15}, {2.5f, 15}, {3.5f, 5}, {4.5f, 5}, {5.5f, 15}};
  float now = 0;
  for (const auto& e : expected) {
    Run(e.at - now);
    now = e.at;
    EXPECT_NEAR(value, e.value, 0.2) << "at " << e.at;
  }
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_EQ(log, (Log{"tick", "tick", "done"}));
}

TEST_F(TweenLoops, ARestartingSequenceReplaysFromItsFirstValues) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(10, 1)).AppendCallback(Note("tick")).SetLoops(-1);
  Run(1.5f);
  EXPECT_NEAR(value, 5, 0.2);  // not stuck at 10 by re-reading the value it ended on
  // 3.5 s in total, with a tick at 1, 2 and 3 s.
  Run(2);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_TRUE(seq);
}

TEST_F(TweenLoops, ARestartShowsTheFirstValuesAtOnceEvenBeforeTheirEntryStarts) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.5f).Append(Value(10, 0.5f)).SetLoops(2);
  Run(1.25f);  // in the second loop's interval
  // The tween itself starts again at 1.5 s, so the 0 seen here has to be written when the loop
  // turns over, not when the entry begins.
  EXPECT_FLOAT_EQ(value, 0);
  Run(0.75f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(seq);
}

TEST_F(TweenLoops, AnIncrementalSequenceMovesOnEachLoop) {
  // Both kinds of end move on by 10 a loop: 10, 20, then half of the third gives 25.
  for (const bool relative : {true, false}) {
    value = 0;
    Tween seq = tweens.Sequence();
    seq.Append(Value(10, 1, relative)).SetLoops(-1, LoopType::INCREMENTAL);
    Run(2.5f);
    EXPECT_NEAR(value, 25, 0.2) << (relative ? "relative" : "absolute");
    // An endless sequence would go on writing `value` during the next pass.
    seq.Kill();
  }
}

TEST_F(TweenLoops, AnIncrementalRotationKeepsTurning) {
  engine::Quat rotation(1, 0, 0, 0);
  const engine::Quat quarter = glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0));
  Tween seq = tweens.Sequence();
  seq.Append(tweens.To([&] { return rotation; }, [&](engine::Quat q) { rotation = q; }, quarter, 1)
                 .SetRelative()
                 .SetEase(Ease::LINEAR));
  seq.SetLoops(-1, LoopType::INCREMENTAL);
  Run(2.5f);  // 225 degrees about y
  // Turning +z about y by an angle a gives (sin a, 0, cos a), so x and z together pin the angle
  // down. A rotation that began each loop from its first value would show 45 degrees here.
  const engine::Vec3 forward = rotation * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, std::sin(glm::radians(225.0f)), 0.02);
  EXPECT_NEAR(forward.z, std::cos(glm::radians(225.0f)), 0.02);
}

TEST_F(TweenLoops, AnEndlessTweenInsideASequencePlaysOnce) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(10, 0.5f).SetLoops(-1)).AppendCallback(Note("after"));
  // The child's endless loop counts as a single pass. With an infinite length the callback behind
  // it would never be reached.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  Run(1);
  EXPECT_EQ(log, (Log{"after"}));
  EXPECT_FALSE(seq);
}

TEST_F(TweenLoops, AnEndlessZeroLengthSequenceRunsOncePerFrameAndNeverCompletes) {
  Tween seq = tweens.Sequence();
  seq.AppendCallback(Note("frame")).SetLoops(-1).OnComplete(Note("done"));
  // A loop of no length uses up no time, so it is held to one pass per update; otherwise a single
  // update could go round for ever.
  Run(5 * kFrame);
  EXPECT_EQ(log, (Log(5, "frame")));
  EXPECT_TRUE(seq);
}

TEST_F(TweenLoops, ARandomIntervalIsDrawnAnewEachTimeItStarts) {
  std::vector<float> draws = {0.1f, 0.3f, 0.2f, 0.4f};
  size_t next = 0;
  tweens.SetRandom([&](float, float) { return draws[next++ % draws.size()]; });
  std::vector<float> ticks;
  float now = 0;
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.1f, 0.4f).AppendCallback([&] { ticks.push_back(now); }).SetLoops(4);
  const float step = 0.01f;
  for (int i = 0; i < 150; ++i) {
    // Moved on before the update, so a callback records the time at the end of its own frame.
    now += step;
    tweens.Update(step, step);
  }
  ASSERT_EQ(ticks.size(), 4u);
  // Running sums of the draws: 0.1, then +0.3, +0.2 and +0.4. A length drawn once and kept would
  // tick at 0.1, 0.2, 0.3 and 0.4.
  const float expected[] = {0.1f, 0.4f, 0.6f, 1.0f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ticks[i], expected[i], 0.015) << i;
}

TEST_F(TweenLoops, HoursOfAnEndlessLoopKeepTheirRhythm) {
  int ticks = 0;
  Tween seq = tweens.Sequence();
  seq.AppendInterval(1).AppendCallback([&] { ++ticks; }).SetLoops(-1);
  const int frames = 3 * 3600 * 60;  // three hours at 60 frames a second
  for (int i = 0; i < frames; ++i) tweens.Update(kFrame, kFrame);
  // The time left over at the end of a loop must pass into the next one. Losing one frame per loop
  // would cost 10800 frames, or 180 ticks, far beyond the tolerance of 2.
  EXPECT_NEAR(ticks, 3 * 3600, 2);
}

}  // namespace
}  // namespace tween_test
