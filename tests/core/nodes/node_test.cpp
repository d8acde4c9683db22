// Node lifecycle and pools: the shown flag, the hooks, and the slot swapping every track pool
// relies on.
#include "core/node.h"

#include <gtest/gtest.h>

#include "core/pool.h"
#include "engine/physics/rigid_body.h"
#include "tests/core/nodes/scene_fixture.h"

namespace {

using vok::Node;
using vok::Pool;

// Checks when nodes are shown, hidden and reused by stepping them through a real scene.
// CountingNode tallies its hook calls, so a test can tell a state change that ran its hook from
// one that only flipped the flag. Lifecycle tests add nodes through the scene fixture, and a
// node's first frame settles it as hidden unless it was created earlier or marked autocreate. The
// pool tests use the same class for the elements their factory builds, then compare slot order
// with the pool's count, index and capacity.
class CountingNode : public Node {
 public:
  int starts = 0, creates = 0, destroys = 0;

 protected:
  void OnStart() override { ++starts; }
  void OnCreate() override { ++creates; }
  void OnDestroy() override { ++destroys; }
};

class NodeLifecycle : public ::testing::Test, public vok::testing::SceneFixture {};

TEST_F(NodeLifecycle, EveryNodeStartsHiddenUnlessMarkedAutocreate) {
  auto& plain = Add<CountingNode>("plain");
  auto& automatic = Add<CountingNode>("auto");
  // Set after the node has joined the scene and still honoured, so the flag must be read no
  // earlier than the first frame.
  automatic.autocreate = true;
  EXPECT_EQ(plain.starts, 1);  // the creation step ran on joining the scene
  Frame();
  EXPECT_FALSE(plain.states.create);
  EXPECT_FALSE(plain.gameObject().activeSelf());
  EXPECT_TRUE(automatic.states.create);
  EXPECT_TRUE(automatic.gameObject().activeSelf());
  EXPECT_EQ(automatic.creates, 1);
}

TEST_F(NodeLifecycle, NodeCreatedBeforeItsFirstFrameStaysShown) {
  auto& node = Add<CountingNode>();
  node.Create(false);
  Frame();
  EXPECT_TRUE(node.states.create);
  EXPECT_TRUE(node.gameObject().activeSelf());
}

TEST_F(NodeLifecycle, CreateWithoutActionShowsButRunsNoHookAndKeepsVelocity) {
  auto object = std::make_unique<engine::GameObject>("ball");
  auto& body = object->AddComponent<engine::RigidBody>();
  auto& node = object->AddComponent<CountingNode>();
  scene.Add(std::move(object));
  // Settles the node as hidden, so the Create below is a real change of state.
  Frame();
  body.SetVelocity({1, 2, 3});
  node.Create(false);
  EXPECT_TRUE(node.states.create);
  EXPECT_EQ(node.creates, 0);
  EXPECT_EQ(body.velocity(), engine::Vec3(1, 2, 3));

  // Hides the node again; without this the next Create would find it already shown and do nothing.
  node.Destroy(false);
  body.SetVelocity({1, 2, 3});
  node.Create(true);
  EXPECT_EQ(node.creates, 1);
  EXPECT_EQ(body.velocity(), engine::Vec3(0, 0, 0));
  node.Create(true);  // already shown: nothing
  EXPECT_EQ(node.creates, 1);
}

TEST_F(NodeLifecycle, DestroyWithActionOnlyActsOnAShownNode) {
  auto& node = Add<CountingNode>();
  Frame();
  node.Destroy(true);
  EXPECT_EQ(node.destroys, 0);
  node.Create(true);
  node.Destroy(true);
  EXPECT_EQ(node.destroys, 1);
  EXPECT_FALSE(node.states.create);
  EXPECT_FALSE(node.gameObject().activeSelf());
}

TEST_F(NodeLifecycle, DestroyWithoutActionDeactivatesEvenAHiddenNode) {
  auto& node = Add<CountingNode>();
  Frame();
  node.gameObject().SetActive(true);  // something woke the object behind the node's back
  // The shown flag is already false here, so Destroy(false) must not use it to return early.
  node.Destroy(false);
  EXPECT_FALSE(node.gameObject().activeSelf());
  EXPECT_EQ(node.destroys, 0);
}

TEST_F(NodeLifecycle, DisablingTheObjectStopsItsSequences) {
  auto& node = Add<CountingNode>();
  node.Create(false);
  bool reached = false;
  node.Sequence({node.Delay(0.1f), node.Finish([&] { reached = true; })});
  node.gameObject().SetActive(false);
  // Half a second outlasts the 0.1 second delay, so a surviving sequence would have run its
  // callback.
  Advance(0.5f);
  EXPECT_FALSE(reached);
  EXPECT_TRUE(node.sequences.empty());
}

TEST_F(NodeLifecycle, PauseSavesVelocitiesFreezesTweensAndResumeRestoresThem) {
  auto object = std::make_unique<engine::GameObject>("ball");
  auto& body = object->AddComponent<engine::RigidBody>();
  auto& node = object->AddComponent<CountingNode>();
  scene.Add(std::move(object));
  node.Create(false);
  body.SetVelocity({0, 0, 4});
  node.Sequence({node.Move(1, 10, 0, 0)});
  Frame(0.5f);
  // Records the position reached instead of assuming the halfway value, so the check does not
  // depend on the easing curve.
  const float x = node.transform().localPosition.x;
  node.PauseNode();
  node.PauseNode();  // twice: the saved velocity must not be overwritten
  Advance(0.5f);
  EXPECT_FLOAT_EQ(node.transform().localPosition.x, x);
  node.ResumeNode();
  EXPECT_EQ(body.velocity(), engine::Vec3(0, 0, 4));
  EXPECT_FALSE(node.pause.state);
  Advance(1);
  EXPECT_FLOAT_EQ(node.transform().localPosition.x, 10);
}

// ---- pools ----

class PoolSlots : public ::testing::Test, public vok::testing::SceneFixture {
 protected:
  void SetUp() override {
    pool = &Add<Pool>("pool");
    // A factory: each call builds a new object and hands its ownership to the caller.
    pool->reference = [] {
      auto object = std::make_unique<engine::GameObject>("element");
      object->AddComponent<CountingNode>();
      return object;
    };
  }
  // Not owned; the scene holds the object that carries the pool.
  Pool* pool = nullptr;
};

TEST_F(PoolSlots, DestroyingFirstOfThreeMovesLastIntoSlotZero) {
  Node* first = pool->Create();
  pool->Create();
  Node* third = pool->Create();
  ASSERT_EQ(pool->Count(), 3);

  // Live elements stay packed at the front. Slots [first, second, third] become [third, second,
  // first], the count drops from 3 to 2, and index, the last live slot, goes from 2 to 1.
  first->Destroy(true);
  EXPECT_EQ(pool->Element(0), third);
  EXPECT_EQ(third->poolIndex, 0);
  EXPECT_EQ(pool->Element(2), first);
  EXPECT_EQ(first->poolIndex, 2);
  EXPECT_EQ(pool->Count(), 2);
  EXPECT_EQ(pool->parameters.index, 1);

  // The destroyed clone is reused rather than a new one cloned.
  EXPECT_EQ(pool->Create(), first);
  // Capacity counts live and idle clones together, so 3 shows that Create took back the idle one
  // in slot 2.
  EXPECT_EQ(pool->parameters.capacity, 3);
  EXPECT_TRUE(first->states.create);
}

TEST_F(PoolSlots, HidingAHiddenPooledNodeLeavesTheCountsAlone) {
  Node* a = pool->Create();
  pool->Create();
  a->Destroy(true);
  // One element is still live here, so count is 1 and index is 0. Counting the hidden node out a
  // second time would lose the live one.
  const Pool::Parameters before = pool->parameters;
  a->Destroy(false);
  a->Destroy(true);
  EXPECT_EQ(pool->parameters.count, before.count);
  EXPECT_EQ(pool->parameters.index, before.index);
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(PoolSlots, DestroyOnAnEmptyPoolDoesNothing) {
  pool->Destroy(0);
  // Slot 0 would be a live element, so an empty pool is marked by -1.
  EXPECT_EQ(pool->parameters.index, -1);
  EXPECT_EQ(pool->Count(), 0);
}

TEST_F(PoolSlots, ClearHidesEveryLiveElementAndKeepsThemAsIdleClones) {
  Node* a = pool->Create();
  Node* b = pool->Create();
  pool->Clear();
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(pool->parameters.index, -1);
  EXPECT_FALSE(a->states.create);
  EXPECT_FALSE(b->states.create);
  EXPECT_EQ(pool->GetElements().size(), 2u);
  pool->Create();
  pool->Create();
  // Both idle clones were taken up again; cloning anew would have raised the capacity to 4.
  EXPECT_EQ(pool->parameters.capacity, 2);
}

}  // namespace
