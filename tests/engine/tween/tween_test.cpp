// Tween sequencing: order, carry-over on large frames, kills that never run later callbacks,
// loops, stale handles, scaled versus unscaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;

// Runs tweens and sequences through a manager and checks order, kills, loops, handles, random
// lengths and easing curves. The fixture supplies one number to animate and a log: `Value` makes a
// linear tween that reads and writes the number through `this`, `Note` makes a callback that
// appends to the log, and `Run` feeds the same step to scaled and unscaled time. Because the
// callbacks point into the fixture, they are of use only while it lives. Tests build a timeline
// first, then advance it and compare the log with the order expected.
struct TweenFixture : ::testing::Test {
  TweenManager tweens;
  std::vector<std::string> log;
  float value = 0;

  Tween Value(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::LINEAR);
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // A remainder shorter than a step still gets a whole step: 0.33 s runs 20 frames. The 1e-6
  // leaves room for small rounding in the summed time, which could otherwise add a frame.
  void Run(float seconds, float step = 1 / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += step) tweens.Update(step, step);
  }
};

TEST_F(TweenFixture, SequenceEntriesPlayOneAfterAnother) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(10, 1)).AppendCallback(Note("a")).AppendInterval(0.5f).AppendCallback(Note("b"));
  seq.OnComplete(Note("done"));
  // "a" is due at 1 s, "b" and "done" at 1.5 s; the checks fall at 0.5, 1.1 and 1.6 s, between
  // those moments.
  Run(0.5f);
  EXPECT_NEAR(value, 5, 0.3);
  EXPECT_TRUE(log.empty());
  Run(0.6f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  Run(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "done"}));
  EXPECT_FALSE(seq.IsValid());
}

TEST_F(TweenFixture, OneLargeFrameRunsEveryPassedCallbackInOrder) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.1f).AppendCallback(Note("1")).AppendInterval(0.1f).AppendCallback(Note("2"));
  seq.AppendInterval(5).AppendCallback(Note("late"));
  seq.OnComplete(Note("done"));
  tweens.Update(0, 0);  // created this frame: starts on the next
  // One second passes the callbacks at 0.1 and 0.2 s but not the one at 5.2 s, so "late" and
  // "done" stay out of the log.
  tweens.Update(1.0f, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
}

TEST_F(TweenFixture, AMoveInASequenceStartsFromWhereThePreviousStepLeftIt) {
  value = 0;
  Tween seq = tweens.Sequence();
  // The relative 2 is added to the value found when the second entry starts. Measured from the 0
  // present at creation, the move would end on 2 instead of 6.
  seq.Append(Value(4, 0.5f))
      .Append(tweens.To([this] { return value; }, [this](float v) { value = v; }, 2, 0.5f)
                  .SetRelative()
                  .SetEase(Ease::LINEAR));
  Run(0.75f);
  EXPECT_NEAR(value, 5, 0.2);  // halfway from 4 to 4 + 2
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 6);
}

TEST_F(TweenFixture, KillWithoutCompletingRunsNothingMore) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.5f).AppendCallback(Note("later")).OnComplete(Note("done"));
  Run(0.2f);
  // At 0.2 s the interval is still running, so both the callback and the completion are pending
  // and get dropped.
  seq.Kill();
  Run(1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(seq.IsValid());
  // A stale handle is harmless.
  seq.Kill();
  // Calls on a dead handle still return one to chain on, so callers need no check before each
  // step.
  seq.SetLoops(3).Append(Value(1, 1)).Pause();
  EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEnd) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(3, 1)).AppendCallback(Note("cb")).OnComplete(Note("done"));
  Run(0.1f);
  // Everything happens inside this call, with no further update: the value goes to its end, then
  // the remaining callback runs, then the completion.
  seq.Kill(true);
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(TweenFixture, ACallbackMayKillItsOwnSequenceAndOthers) {
  Tween other = tweens.Sequence();
  other.AppendInterval(0.05f).AppendCallback(Note("other"));
  Tween seq = tweens.Sequence();
  // The lambda still reads `other` after killing the sequence that owns it, so the stored callback
  // has to stay alive until it returns. "never" is due at the same instant and must be skipped all
  // the same.
  seq.AppendCallback([&] {
    log.push_back("self");
    seq.Kill();
    other.Kill();
  });
  seq.AppendCallback(Note("never"));
  Run(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"self"}));
}

TEST_F(TweenFixture, CallbacksMayCreateTweensWhichStartNextFrame) {
  Tween seq = tweens.Sequence();
  seq.AppendCallback([&] {
    // The handle goes out of scope at once, but the sequence plays on: a handle refers to a tween
    // and does not own it.
    Tween inner = tweens.Sequence();
    inner.AppendCallback(Note("inner"));
  });
  tweens.Update(0.016f, 0.016f);  // the outer callback runs and creates `inner`
  EXPECT_TRUE(log.empty());
  tweens.Update(0.016f, 0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
}

TEST_F(TweenFixture, ParallelSequencesRunIndependently) {
  Tween a = tweens.Sequence();
  a.AppendInterval(0.3f).AppendCallback(Note("a"));
  Tween b = tweens.Sequence();
  b.AppendInterval(0.1f).AppendCallback(Note("b"));
  Run(0.5f);
  // Order follows the time each callback is due (0.1 s before 0.3 s), not the order of creation.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(TweenFixture, NestedSequencesAndJoin) {
  Tween inner = tweens.Sequence();
  inner.AppendInterval(0.2f).AppendCallback(Note("inner"));
  Tween outer = tweens.Sequence();
  outer.Append(inner).AppendCallback(Note("outer"));
  // The latest entry is the "outer" callback at 0.2 s, so "joined" lands at that same time and
  // adds no length. Entries at equal times run in the order they were added.
  outer.Join(tweens.Callback(Note("joined")));
  EXPECT_NEAR(outer.Duration(), 0.2f, 1e-6);
  Run(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "joined"}));
}

TEST_F(TweenFixture, LoopTypes) {
  struct Case {
    LoopType type;
    float afterOneAndAHalf;
  };
  const Case cases[] = {{LoopType::RESTART, 5}, {LoopType::YOYO, 5}, {LoopType::INCREMENTAL, 15}};
  for (const auto& c : cases) {
    // The previous case left `value` at its own end, and the new tween would start from there.
    value = 0;
    Tween t = Value(10, 1).SetLoops(3, c.type);
    Run(1.5f);
    EXPECT_NEAR(value, c.afterOneAndAHalf, 0.3) << static_cast<int>(c.type);
    Run(2);
    EXPECT_FALSE(t.IsValid());
  }
  value = 0;
  // An odd number of yoyo loops ends on the far side; with two it would end back on 0.
  Value(10, 1).SetLoops(3, LoopType::YOYO);
  Run(3.5f);
  EXPECT_FLOAT_EQ(value, 10);  // forward, back, forward
}

TEST_F(TweenFixture, EndlessSequencesRestartFromTheirBeginning) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.25f).AppendCallback(Note("tick")).SetLoops(-1);
  // Ticks fall at 0.25, 0.5, 0.75 and 1 s; the fifth would come at 1.25 s.
  Run(1.1f);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(seq.IsValid());
}

TEST_F(TweenFixture, TimeScaleZeroHoldsScaledTweensOnly) {
  Tween scaled = Value(1, 1);
  float other = 0;
  tweens.To([&] { return other; }, [&](float v) { other = v; }, 1, 1)
      .SetEase(Ease::LINEAR)
      .SetUpdateUnscaled();
  for (int i = 0; i < 30; ++i) tweens.Update(0, 1 / 60.0f);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_NEAR(other, 0.5, 0.05);
  EXPECT_TRUE(scaled.IsValid());
}

TEST_F(TweenFixture, KillByIdAndByTarget) {
  int owner = 0;
  Tween a = tweens.Sequence();
  a.AppendInterval(1).SetId("shake");
  Tween b = tweens.Sequence();
  b.AppendInterval(1).SetTarget(&owner);
  Tween c = tweens.Sequence();
  c.AppendInterval(1);
  // Both calls return how many tweens they ended. The target is matched by address, and `c`,
  // having neither id nor target, survives.
  EXPECT_EQ(tweens.KillId("shake"), 1);
  EXPECT_EQ(tweens.KillTarget(&owner), 1);
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(b.IsValid());
  EXPECT_TRUE(c.IsValid());
}

TEST_F(TweenFixture, AReusedSlotDoesNotReviveAnOldHandle) {
  Tween old = tweens.Sequence();
  old.Kill();
  Tween fresh = tweens.Sequence();
  EXPECT_FALSE(old.IsValid());
  EXPECT_TRUE(fresh.IsValid());
  // Even if `fresh` takes over the place `old` had, the handles must differ, or a late
  // `old.Kill()` would end an unrelated tween.
  EXPECT_FALSE(old == fresh);
}

TEST_F(TweenFixture, RandomIntervalsStayInTheirBounds) {
  // Repeated because a single draw could fall inside the bounds by luck.
  for (int i = 0; i < 50; ++i) {
    Tween t = tweens.Interval(0.2f, 0.4f);
    EXPECT_GE(t.Duration(), 0.2f);
    EXPECT_LE(t.Duration(), 0.4f);
  }
}

TEST_F(TweenFixture, ShakeEndsExactlyWhereItStarted) {
  engine::Vec3 p{1, 2, 3};
  bool moved = false;
  tweens.Shake([&] { return p; },
               [&](engine::Vec3 v) {
                 // Without this flag a shake that never moved would pass. The exact comparison at
                 // the end also requires the last write to be the start itself, not a point close
                 // to it.
                 if (v != engine::Vec3(1, 2, 3)) moved = true;
                 p = v;
               },
               0.5f, 0.5f, 10, 10, true);
  Run(1);
  EXPECT_TRUE(moved);
  EXPECT_EQ(p, engine::Vec3(1, 2, 3));
}

TEST_F(TweenFixture, ZeroLengthSequencesStillRunTheirCallbacksInOrder) {
  Tween seq = tweens.Sequence();
  seq.AppendCallback(Note("1")).AppendCallback(Note("2")).OnComplete(Note("done"));
  tweens.Update(0, 0);
  // The second update shows that nothing runs twice: the first one already finished the sequence.
  tweens.Update(0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "done"}));
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so a curve placed after IN_OUT_BOUNCE would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::IN_OUT_BOUNCE); ++e) {
    const auto ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(engine::EvaluateEase(ease, 0), 0) << e;
    EXPECT_NEAR(engine::EvaluateEase(ease, 1), 1, 1e-6) << e;
  }
  // The entrance curve overshoots before settling.
  float peak = 0;
  for (float t = 0; t <= 1; t += 0.01f)
    peak = std::max(peak, engine::EvaluateEase(Ease::OUT_ELASTIC, t, 0, 0.6f));
  EXPECT_GT(peak, 1.0f);
  // An ease-in lags behind the straight line at half time and an ease-out leads it: the usual sine
  // curves give about 0.29 and 0.71.
  EXPECT_LT(engine::EvaluateEase(Ease::IN_SINE, 0.5f), 0.5f);
  EXPECT_GT(engine::EvaluateEase(Ease::OUT_SINE, 0.5f), 0.5f);
}

}  // namespace
