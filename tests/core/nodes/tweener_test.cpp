// Tween sequences of a node: builders append to one open sequence, named sequences, and kills
// that never complete.
#include "core/tweener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/node.h"
#include "tests/core/nodes/scene_fixture.h"

namespace {

using vok::Node;

// Plays tween sequences on one node and checks their order, timing, names and the ways they are
// stopped. Builders such as Move, Delay and Finish are passed in a braced list, which C++
// evaluates from left to right, so written order is playing order. Each Sequence call closes one
// such group, and groups run side by side. Tests then advance the scene clock past chosen moments
// and look at positions, callbacks or the node's list of sequences.
class Sequences : public ::testing::Test, public vok::testing::SceneFixture {
 protected:
  void SetUp() override {
    node = &Add<Node>();
    // Without this the first frame would hide the node, and disabling its object stops its
    // sequences.
    node->Create(false);
  }
  Node* node = nullptr;
};

TEST_F(Sequences, BuildersOfOneCallPlayOneAfterAnother) {
  std::vector<std::string> log;
  // The move ends at 0.5 s and the delay at 1.0 s. The advances below stop near 0.4, 0.6 and 1.1
  // s, on either side of each callback.
  node->Sequence({node->Move(0.5f, 4, 0, 0), node->Finish([&] { log.push_back("moved"); }), node->Delay(0.5f),
                  node->Finish([&] { log.push_back("waited"); })});
  Advance(0.4f);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(node->transform().localPosition.x, 4);
  Advance(0.2f);
  EXPECT_EQ(log, std::vector<std::string>{"moved"});
  EXPECT_FLOAT_EQ(node->transform().localPosition.x, 4);
  Advance(0.5f);
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(log, (std::vector<std::string>{"moved", "waited"}));
}

TEST_F(Sequences, EachCallOpensANewSequenceAndTheyRunInParallel) {
  node->Sequence({node->Move(1, 2, 0, 0)});
  node->Sequence({node->Scale(1, 3)});
  ASSERT_EQ(node->sequences.size(), 2u);
  EXPECT_NE(node->sequences[0], node->sequences[1]);
  // Two one-second tweens in a row would need 2 s, so both being done after 1.1 s shows that they
  // overlap.
  Advance(1.1f);
  EXPECT_FLOAT_EQ(node->transform().localPosition.x, 2);
  EXPECT_FLOAT_EQ(node->transform().localScale.y, 3);
}

TEST_F(Sequences, RelativeBuildersAddToTheValueAtTheirStart) {
  node->transform().localPosition = {1, 1, 0};
  node->Sequence({node->Delay(0.2f), node->MoveBy(0.2f, 2, -1)});
  node->transform().localPosition = {5, 5, 0};  // moved before the relative step starts
  Advance(0.6f);
  // 5 + 2 = 7 and 5 - 1 = 4. Offsets taken when the sequence was built would have given 3 and 0.
  EXPECT_FLOAT_EQ(node->transform().localPosition.x, 7);
  EXPECT_FLOAT_EQ(node->transform().localPosition.y, 4);
}

TEST_F(Sequences, StopTweensKillsWithoutCompletingNewestFirst) {
  bool completed = false, called = false;
  node->Sequence(
      {node->Delay(0.2f), node->Finish([&] { called = true; }), node->Complete([&] { completed = true; })});
  node->StopTweens(false);
  Advance(0.5f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(node->sequences.empty());
}

TEST_F(Sequences, ButtonAnimationSurvivesOnlyAStopWithoutReset) {
  node->Sequence({node->Scale(1, 2), node->Name("button.animation")});
  node->Sequence({node->Move(1, 2, 0, 0), node->Name("other")});
  // Without reset the sequence named "button.animation" is spared, so that stopping a node's
  // movement does not cut off its button feedback.
  node->StopTweens(false);
  ASSERT_EQ(node->sequences.size(), 1u);
  EXPECT_EQ(node->sequences[0].Id(), "button.animation");
  EXPECT_TRUE(node->GetTween("button.animation").IsValid());

  node->StopTweens(true);
  EXPECT_TRUE(node->sequences.empty());
  EXPECT_FALSE(node->GetTween("button.animation").IsValid());
}

TEST_F(Sequences, ResetAlsoKillsLooseTweensTargetingTheNode) {
  float value = 0;
  engine::Tween loose = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 1);
  // This tween came straight from the manager and is not in the node's sequences, so the target is
  // its only tie to the node.
  loose.SetTarget(static_cast<const engine::Component*>(node));
  node->StopTweens(true);
  EXPECT_FALSE(loose.IsValid());
}

TEST_F(Sequences, StopTweenByNameLeavesTheOthersPlaying) {
  node->Sequence({node->Move(1, 2, 0, 0), node->Name("move")});
  node->Sequence({node->Scale(1, 2), node->Name("scale")});
  // Reuses a name on purpose: StopTween must remove both "move" sequences, not just the first
  // match.
  node->Sequence({node->Delay(1), node->Name("move")});
  node->StopTween("move");
  ASSERT_EQ(node->sequences.size(), 1u);
  EXPECT_EQ(node->sequences[0].Id(), "scale");
}

TEST_F(Sequences, GetTweenFindsOnlyAPlayingSequence) {
  node->Sequence({node->Delay(1), node->Name("wait")});
  const engine::Tween wait = node->GetTween("wait");
  ASSERT_TRUE(wait.IsValid());
  node->PauseTweens();
  // A paused sequence is alive but not found, so an invalid result does not mean that it was
  // killed.
  EXPECT_FALSE(node->GetTween("wait").IsValid());
  node->ResumeTweens();
  EXPECT_EQ(node->GetTween("wait"), wait);
  Advance(1.2f);
  EXPECT_FALSE(node->GetTween("wait").IsValid());
}

TEST_F(Sequences, LoopsRepeatTheOpenSequenceFromItsStart) {
  int calls = 0;
  node->Sequence({node->Delay(0.25f), node->Finish([&] { ++calls; }), node->Loops()});
  Advance(1.1f);
  // Runs end at 0.25, 0.5, 0.75 and 1.0 s; the fifth would end at 1.25 s, past the 1.1 s played.
  EXPECT_EQ(calls, 4);
}

TEST_F(Sequences, TweensOfAFreedObjectDie) {
  node->Sequence({node->Move(1, 2, 0, 0)});
  // Copied out beforehand, because the node must not be used once its object has been freed.
  const engine::Tween sequence = node->sequences.at(0);
  scene.Destroy(node->gameObject());
  Frame();
  EXPECT_FALSE(sequence.IsValid());
  Advance(1);  // and nothing touches the freed node
}

}  // namespace
