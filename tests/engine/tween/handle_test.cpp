// Handles: a finished, killed or foreign tween ignores every call; a reused slot never revives
// an old handle.
#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using TweenHandles = TweenTest;

TEST_F(TweenHandles, AFinishedTweenIgnoresEveryCall) {
  Tween seq = tweens.Sequence().SetId("gone").OnComplete(Note("done"));
  seq.AppendCallback(Note("cb"));
  Run(0.1f);
  ASSERT_EQ(log, (Log{"cb", "done"}));
  EXPECT_FALSE(seq);
  seq.SetLoops(3).AppendCallback(Note("late")).Append(Value(5, 0.1f)).OnComplete(Note("late done")).Play();
  seq.Kill(true);
  Run(0.5f);
  EXPECT_EQ(log, (Log{"cb", "done"}));
  EXPECT_FALSE(seq.IsPlaying());
  EXPECT_EQ(seq.Id(), "");
  EXPECT_EQ(seq.Target(), nullptr);
  EXPECT_EQ(seq.Duration(), 0);
  EXPECT_FLOAT_EQ(value, 5);  // the dead sequence did not take the value tween: it played alone
}

TEST_F(TweenHandles, AReusedSlotDoesNotReviveAnOldHandle) {
  Tween old = tweens.Sequence();
  old.Kill();
  Tween fresh = tweens.Sequence().SetId("fresh");
  EXPECT_FALSE(old);
  EXPECT_TRUE(fresh);
  EXPECT_NE(old, fresh);
  old.SetId("old").Pause();
  EXPECT_EQ(fresh.Id(), "fresh");
  EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenHandles, AnEmptyHandleAndOneOfAnotherManagerDoNothing) {
  Tween empty;
  EXPECT_FALSE(empty);
  empty.AppendCallback(Note("never")).Kill(true);
  TweenManager other;
  Tween foreign = other.Sequence();
  Tween seq = tweens.Sequence();
  seq.Append(foreign);  // another manager's tween cannot join
  EXPECT_TRUE(foreign);
  EXPECT_EQ(seq.Duration(), 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tween_test
