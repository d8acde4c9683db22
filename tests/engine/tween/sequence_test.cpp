// Sequences: order in time, leftover time carried over one large frame, nesting, Join and
// Insert, ownership of appended tweens, start values read when an entry starts.
#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using TweenSequences = TweenTest;

// Builds timelines out of intervals, callbacks, moves and other sequences, then checks the order
// and the moment at which their entries run. `Append` places an entry at the end, `Join` beside
// the latest one and `Insert` at a given time; a tween handed over this way is driven by its
// sequence from then on. Many tests call `Update` directly with one large delta, because the
// entries passed in a single frame must still run in time order, each seeing what the earlier ones
// did. `log` and `value` carry the evidence.
TEST_F(TweenSequences, OneLargeFrameCarriesItsLeftoverIntoTheNextEntries) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.1f).AppendCallback(Note("1"));
  seq.Append(Value(10, 0.2f)).AppendCallback(Note("2"));
  seq.AppendInterval(0.3f).AppendCallback(Note("3")).OnComplete(Note("done"));

  tweens.Update(0.35f, 0.35f);  // 0.05 s into the last interval
  EXPECT_EQ(log, (Log{"1", "2"}));
  EXPECT_FLOAT_EQ(value, 10);
  // 0.59 s so far, just short of the full 0.6 s; the next 0.02 s crosses the end and runs the last
  // callback and the completion together.
  tweens.Update(0.24f, 0.24f);
  EXPECT_EQ(log, (Log{"1", "2"}));
  tweens.Update(0.02f, 0.02f);
  EXPECT_EQ(log, (Log{"1", "2", "3", "done"}));
  EXPECT_FALSE(seq);
}

TEST_F(TweenSequences, ACallbackAfterAMoveSeesItsEndValueEvenInOneLargeFrame) {
  std::vector<float> seen;
  Tween seq = tweens.Sequence();
  seq.Append(Value(4, 0.5f)).AppendCallback([&] { seen.push_back(value); });
  seq.Append(Value(-2, 0.5f)).AppendCallback([&] { seen.push_back(value); });
  // Five seconds cover the whole 1 s timeline. The first move must write its 4 before the first
  // callback reads `value`, and the second move then starts from that 4.
  tweens.Update(5, 5);
  EXPECT_EQ(seen, (std::vector<float>{4, -2}));
}

TEST_F(TweenSequences, AnEntryReadsItsStartValueWhenItStartsNotWhenItIsMade) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.5f).Append(Value(200, 1));
  Run(0.25f);
  value = 100;  // moved by someone else while the sequence waits
  // The interval ends at 0.5 s and the tween reads 100 there. At 1 s it is half way from 100 to
  // 200; a start read at creation would give 100 instead.
  Run(0.75f);   // half way through the tween
  EXPECT_NEAR(value, 150, 1.0);
  EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(TweenSequences, AnAppendedTweenDoesNotAlsoPlayOnItsOwn) {
  Tween move = Value(10, 0.5f);
  Tween seq = tweens.Sequence();
  seq.AppendInterval(1).Append(move);
  Run(0.5f);
  EXPECT_FLOAT_EQ(value, 0);
  // The sequence is counted and the tween inside it is not. Had `move` kept playing by itself, it
  // would already have brought `value` to 10.
  EXPECT_EQ(tweens.ActiveCount(), 1);
  Run(1);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenSequences, ZeroLengthEntriesCompleteInTheFirstUpdateWhateverTheDelta) {
  // A delta of 0 still has to finish them: an entry is over once its end is reached, even if no
  // time has passed. `lone` logs last, after the sequence made before it.
  for (const float delta : {kFrame, 0.0f}) {
    log.clear();
    Tween seq = tweens.Sequence();
    seq.AppendInterval(0).AppendCallback(Note("1")).AppendInterval(0).AppendCallback(Note("2"));
    seq.OnComplete(Note("done"));
    Tween lone = tweens.Interval(0).OnComplete(Note("lone"));
    tweens.Update(delta, delta);
    EXPECT_EQ(log, (Log{"1", "2", "done", "lone"})) << "delta " << delta;
    EXPECT_FALSE(seq);
    EXPECT_FALSE(lone);
  }
}

TEST_F(TweenSequences, NestedCallbacksRunInTimeOrderWithTheOuterOnes) {
  Tween inner = tweens.Sequence();
  inner.AppendCallback(Note("inner start")).AppendInterval(0.2f).AppendCallback(Note("inner end"));
  inner.OnComplete(Note("inner complete"));
  Tween outer = tweens.Sequence();
  outer.AppendCallback(Note("outer start")).Append(inner).AppendCallback(Note("outer end"));
  outer.OnComplete(Note("outer complete"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.2f);
  // "inner end", "inner complete" and "outer end" all fall at 0.2 s. The nested sequence finishes
  // completely, its completion included, before the outer one goes on.
  tweens.Update(1, 1);
  EXPECT_EQ(
      log, (Log{"outer start", "inner start", "inner end", "inner complete", "outer end", "outer complete"}));
}

TEST_F(TweenSequences, GrowingANestedSequenceLengthensTheOnesAroundIt) {
  Tween inner = tweens.Sequence();
  Tween outer = tweens.Sequence();
  outer.Append(inner).AppendCallback(Note("outer"));
  // `inner` was empty when appended, so "outer" stood at time 0. Growing `inner` pushes that
  // callback back to 0.5 s, which is why nothing has run at 0.25 s.
  inner.AppendInterval(0.5f).AppendCallback(Note("inner"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
  Run(0.25f);
  EXPECT_TRUE(log.empty());
  Run(0.5f);
  EXPECT_EQ(log, (Log{"inner", "outer"}));
}

TEST_F(TweenSequences, InsertedEntriesRunByTheirTimeNotByWhenTheyWereAdded) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.3f).AppendCallback(Note("appended at 0.3"));
  seq.Insert(0.1f, tweens.Callback(Note("inserted at 0.1")));
  // Inserting past the current end at 0.3 s stretches the sequence to 0.6 s.
  seq.Insert(0.6f, tweens.Callback(Note("inserted at 0.6")));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
  tweens.Update(0.2f, 0.2f);
  EXPECT_EQ(log, (Log{"inserted at 0.1"}));
  tweens.Update(1, 1);
  EXPECT_EQ(log, (Log{"inserted at 0.1", "appended at 0.3", "inserted at 0.6"}));
}

TEST_F(TweenSequences, JoinedTweensPlayTogetherAndTheNextAppendWaitsForTheLonger) {
  float other = 0;
  Tween seq = tweens.Sequence();
  seq.Append(Value(10, 1));
  seq.Join(tweens.To([&] { return other; }, [&](float v) { other = v; }, 4, 2).SetEase(Ease::LINEAR));
  seq.AppendCallback(Note("after both"));
  // The joined tween covers 4 in 2 s, so it is at 1 when the other is at 5. The callback waits for
  // the longer of the two: nothing at 1.5 s, done by 2.1 s.
  Run(0.5f);
  EXPECT_NEAR(value, 5, 0.1);
  EXPECT_NEAR(other, 1, 0.1);
  Run(1);
  EXPECT_TRUE(log.empty());
  Run(0.6f);
  EXPECT_EQ(log, (Log{"after both"}));
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FLOAT_EQ(other, 4);
}

TEST_F(TweenSequences, RefusesEntriesItCannotOwn) {
  Tween playing = Value(10, 1);
  tweens.Update(0.5f, 0.5f);  // now playing on its own
  Tween seq = tweens.Sequence();
  // `playing` has already advanced by itself and a sequence cannot hold itself, so both are turned
  // down. The chain still carries on to the callback, the one entry that is taken.
  seq.Append(playing).Append(seq).AppendCallback(Note("ran"));
  Tween outer = tweens.Sequence();
  outer.Append(seq);
  // `outer` already holds `seq`; accepting it would make a cycle with no finite length.
  seq.Append(outer);  // would contain itself
  EXPECT_FLOAT_EQ(seq.Duration(), 0);
  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 10);  // finished alone
  EXPECT_EQ(log, (Log{"ran"}));
  EXPECT_FALSE(outer);
}

TEST_F(TweenSequences, CallbacksOfAnEmptySequenceAndTheirCompletionsRunOnce) {
  int completions = 0;
  Tween seq = tweens.Sequence().OnComplete([&] { ++completions; });
  Run(1);
  // Sixty updates pass, yet the completion counts once, because the sequence is gone after it.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq);
}

}  // namespace
}  // namespace tween_test
