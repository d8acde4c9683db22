// Bodies and colliders joining and leaving the world with their objects: pooled blocks going
// through many activate/deactivate cycles, disabled colliders, objects freed, and teardown order.
#include <gtest/gtest.h>

#include "physics_test_world.h"

namespace engine {
namespace {

using testing::kEnemy;
using testing::PhysicsTestWorld;

TEST(PhysicsLifecycle, DeactivatedBlockLeavesTheWorldAndComesBackOnReactivation) {
  PhysicsTestWorld w;
  GameObject& block = w.Block("block", {0, 0, 2}, kEnemy, true);
  w.Body(block).SetUseGravity(false);
  GameObject& ball = w.Ball({0, 0, 0});
  w.Body(ball).SetUseGravity(false);
  w.Steps(1);
  const std::size_t objects = w.physics.objectCount();

  for (int cycle = 0; cycle < 50; ++cycle) {
    block.SetActive(false);
    EXPECT_TRUE(w.physics.OverlapSphere({0, 0, 2}, 0.7f).empty());
    block.SetActive(true);
    block.transform().localPosition = {0, 0, 2};  // placed after activation, as pools do
  }
  w.Steps(1);
  EXPECT_EQ(w.physics.objectCount(), objects) << "cycles leave nothing behind";

  block.SetActive(false);
  w.Body(ball).SetVelocity({0, 0, 5});
  w.Steps(40);
  EXPECT_EQ(w.Log(ball).CollisionsWith(block), 0);
  EXPECT_GT(ball.transform().position().z, 2.5f) << "passes where the block was";

  block.SetActive(true);
  block.transform().localPosition = {0, 0, ball.transform().position().z + 2};
  w.Steps(40);
  EXPECT_EQ(w.Log(ball).CollisionsWith(block), 1);
  EXPECT_EQ(w.Log(block).CollisionsWith(ball), 1);
}

TEST(PhysicsLifecycle, LeavingWhileTouchingMakesTheNextTouchANewContact) {
  PhysicsTestWorld w;
  w.Floor();
  GameObject& ball = w.Ball({0, 0.35f, 0});
  w.Steps(5);
  GameObject& floor = *w.scene->Find("floor");
  ASSERT_EQ(w.Log(ball).CollisionsWith(floor), 1);
  for (const bool viaCollider : {true, false}) {
    if (viaCollider) {
      // Switching the collider off by its flag alone is seen at the next step.
      ball.GetComponent<SphereCollider>()->enabled = false;
      w.Steps(1);
      ball.GetComponent<SphereCollider>()->enabled = true;
    } else {
      ball.SetActive(false);
      ball.SetActive(true);
    }
    ball.transform().localPosition = {0, 0.35f, 0};
    w.Steps(3);
  }
  EXPECT_EQ(w.Log(ball).CollisionsWith(floor), 3);
}

TEST(PhysicsLifecycle, ColliderOnAChildFollowsItsBodyThroughReparenting) {
  PhysicsTestWorld w;
  GameObject& block = w.Block("block", {0, 0, 0}, kEnemy, true);
  w.Body(block).SetUseGravity(false);
  auto group = std::make_unique<GameObject>("group");
  group->transform().localPosition = {5, 0, 0};
  GameObject& holder = w.Add(std::move(group));
  w.Steps(1);
  block.SetParent(&holder);  // a group takes a block from the pool
  block.transform().localPosition = {1, 0, 0};
  w.Steps(1);
  EXPECT_NEAR(block.transform().position().x, 6, 1e-4f);
  const auto found = w.physics.OverlapSphere({6, 0, 0}, 0.3f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->attachedRigidbody(), &w.Body(block));
}

TEST(PhysicsLifecycle, FreedObjectsLeaveNoContactsOrQueriesBehind) {
  PhysicsTestWorld w;
  GameObject& block = w.Block("block", {0, 0, 1}, kEnemy, false);
  GameObject& ball = w.Ball({0, 0, 0}, 0.5f);
  w.Body(ball).SetUseGravity(false);
  w.Steps(2);
  ASSERT_EQ(w.physics.touchingPairs(), 1u);
  w.scene->Destroy(block);
  w.scene->EndFrame();
  w.Steps(2);
  EXPECT_EQ(w.physics.touchingPairs(), 0u);
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0, 1}, 0.4f).empty());
  // A new block takes the freed collider's slot: its touch is a new contact. (The log still names
  // the freed block, whose memory the new one may reuse.)
  w.Log(ball).collisions.clear();
  GameObject& again = w.Block("again", {0, 0, 1}, kEnemy, false);
  w.Steps(2);
  EXPECT_EQ(w.Log(ball).CollisionsWith(PhysicsTestWorld::Hit(again)), 1);
}

TEST(PhysicsLifecycle, WorldAndSceneMayGoAwayInEitherOrder) {
  {
    auto w = std::make_unique<PhysicsTestWorld>();
    w->Floor();
    w->Ball({0, 0.35f, 0});
    w->Steps(3);
    w->scene.reset();
    EXPECT_EQ(w->physics.objectCount(), 0u);
  }
  {
    Context context;
    auto physics = std::make_unique<PhysicsWorld>();
    context.physics = physics.get();
    Scene scene(context);
    auto ball = std::make_unique<GameObject>("ball");
    ball->AddComponent<RigidBody>();
    ball->AddComponent<SphereCollider>();
    GameObject& added = scene.Add(std::move(ball));
    physics->Step(0.02f);
    physics.reset();  // the world first: components carry on detached
    added.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
    added.SetActive(false);
    added.SetActive(true);
  }
}

TEST(PhysicsLifecycle, ComponentsWithoutAWorldStayInert) {
  Context context;  // no physics service
  Scene scene(context);
  auto ball = std::make_unique<GameObject>("ball");
  auto& body = ball->AddComponent<RigidBody>();
  ball->AddComponent<SphereCollider>();
  scene.Add(std::move(ball));
  body.SetVelocity({1, 2, 3});
  body.AddForce({1, 0, 0});
  EXPECT_FALSE(body.inWorld());
  EXPECT_EQ(body.velocity(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace engine
