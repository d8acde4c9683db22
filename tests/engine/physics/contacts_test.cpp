// Contact starts: the ball meeting blocks, triggers reporting entry, the layer matrix, and
// handlers that change the scene while contacts are being delivered.
#include <gtest/gtest.h>

#include "physics_test_world.h"

namespace engine {
namespace {

using testing::kEnemy;
using testing::kFriend;
using testing::PhysicsTestWorld;

// Runs balls, blocks and triggers through whole simulations and checks what the log on each object
// heard. An entry is recorded when a pair starts to touch, not for each step it lasts, and both
// sides are told. Tests set the scene, call w.Steps and then count entries with CollisionsWith or
// TriggersWith. Where a contact must end without the objects parting, physics.touchingPairs shows
// the world's own view beside the logs.
TEST(PhysicsContacts, BallRollingIntoEnemyBlockReportsOneEnterOnEachSide) {
  for (const bool dynamicBlock : {false, true}) {
    SCOPED_TRACE(dynamicBlock ? "dynamic block" : "static block");
    PhysicsTestWorld w;
    w.Floor();
    GameObject& block = w.Block("enemy", {0, 0.5f, 3}, kEnemy, dynamicBlock);
    GameObject& ball = w.Ball({0, 0.35f, 0});
    // Let the ball settle on the floor first. Its log then holds a floor contact too, which is why
    // the search below filters by object.
    w.Steps(5);
    w.Body(ball).SetVelocity({0, 0, 4});
    // Keep pushing into the block for a while: pressing on is not a new contact.
    for (int i = 0; i < 100; ++i) {
      if (!dynamicBlock) w.Body(ball).AddForce({0, 0, 20});
      w.Steps(1);
    }
    // Contacts may name another object than the block itself, depending on where its body and
    // collider sit, so both logs are compared through the object Hit returns.
    GameObject& named = PhysicsTestWorld::Hit(block);
    EXPECT_EQ(w.Log(ball).CollisionsWith(named), 1);
    EXPECT_EQ(w.Log(named).CollisionsWith(ball), 1);

    const Collision* hit = nullptr;
    for (const auto& c : w.Log(ball).collisions)
      if (!hit && c.gameObject == &named) hit = &c;
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject->layer, kEnemy);
    EXPECT_EQ(&hit->collider->gameObject(), block.FindChild("enemy.mesh"));
    EXPECT_EQ(hit->rigidbody, dynamicBlock ? &w.Body(block) : nullptr);
    EXPECT_EQ(hit->thisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_LT(hit->normal.z, -0.9f) << "points from the block back to the ball";
    // The block is centred at 3 and reaches 0.5 towards the ball, so they meet at 2.5.
    EXPECT_NEAR(hit->point.z, 2.5f, 0.05f);
    // The ball arrives at up to 4 along z, so the block's velocity less the ball's is near -4. The
    // limit of -2 leaves room for speed lost on the way.
    EXPECT_LT(hit->relativeVelocity.z, -2.0f) << "the block, seen from the ball, came at it";
  }
}

// More blocks resting on the floor than the world keeps contact storage ready for.
TEST(PhysicsContacts, EveryBlockOfAFullTrackReportsItsContact) {
  PhysicsTestWorld w;
  GameObject& floor = w.Floor();
  std::vector<GameObject*> blocks;
  for (int row = 0; row < 120; ++row)
    for (int lane = 0; lane < 12; ++lane)
      blocks.push_back(&w.Block("block", {-9 + 1.5f * lane, 0.52f, -90 + 1.5f * row}, kFriend, true));
  // The 1440 blocks stand 1.5 apart, so unit blocks do not touch each other, and start 0.02 above
  // their resting height. Falling that far takes about 0.064 seconds, well inside these 0.2.
  w.Steps(10);
  int touching = 0;
  // A block counts only with exactly one start, so both a lost contact and one reported twice
  // lower the total.
  for (GameObject* block : blocks) touching += w.Log(*block).CollisionsWith(floor) == 1;
  EXPECT_EQ(touching, static_cast<int>(blocks.size()));
}

TEST(PhysicsContacts, FriendBlockIsPushedAndEnemyLayerIsWhatTellsThemApart) {
  PhysicsTestWorld w;
  w.Floor();
  GameObject& block = w.Block("friend", {0, 0.5f, 3}, kFriend, true);
  GameObject& ball = w.Ball({0, 0.35f, 0});
  w.Steps(5);
  w.Body(ball).SetVelocity({0, 0, 6});
  w.Steps(50);
  EXPECT_GT(block.transform().position().z, 3.5f) << "a dynamic block writes its pose back";
  // A pushed block can run ahead and be caught again, so the number of starts is not fixed. What
  // must hold is that both sides heard the same number.
  EXPECT_EQ(w.Log(ball).CollisionsWith(block), w.Log(block).CollisionsWith(ball));
  EXPECT_GE(w.Log(ball).CollisionsWith(block), 1);
}

TEST(PhysicsContacts, TriggerReportsEntryOnceWhileInsideAndAgainAfterLeaving) {
  for (const bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic ball" : "dynamic ball");
    PhysicsTestWorld w;
    GameObject& finish = w.Trigger("finish", {0, 0, 5}, {4, 4, 2});
    GameObject& ball = w.Ball({0, 0, 0});
    RigidBody& body = w.Body(ball);
    body.SetUseGravity(false);
    body.SetKinematic(kinematic);
    // Moves the ball to z within one step in either mode. The dynamic ball gets the speed that
    // covers the gap: 0.25 in 0.02 seconds is 12.5. Once it is there the gap is 0, and so is the
    // speed.
    auto moveTo = [&](float z) {
      if (kinematic)
        body.MovePosition({0, 0, z});
      else
        body.SetVelocity({0, 0, (z - ball.transform().position().z) / testing::kStep});
      w.Steps(1);
    };
    // The trigger spans z from 4 to 6, so the ball enters partway through this loop and ends at
    // its centre.
    for (float z = 0; z <= 5; z += 0.25f) moveTo(z);  // in, and a while inside
    for (int i = 0; i < 20; ++i) moveTo(5);
    EXPECT_EQ(w.Log(ball).TriggersWith(finish), 1);
    EXPECT_EQ(w.Log(finish).TriggersWith(ball), 1);
    EXPECT_TRUE(w.Log(ball).collisions.empty()) << "a trigger is never a solid contact";

    // Each place is held for a second step, so the pair is seen apart, and then together, whether
    // overlaps are tested before or after the move.
    moveTo(10);  // out
    moveTo(10);
    moveTo(5);  // and back in
    moveTo(5);
    EXPECT_EQ(w.Log(ball).TriggersWith(finish), 2);
    EXPECT_EQ(w.Log(finish).TriggersWith(ball), 2);
    EXPECT_EQ(w.Log(finish).triggers.back(), ball.GetComponent<SphereCollider>());
  }
}

TEST(PhysicsContacts, LayerMatrixDecidesWhetherAPairMeets) {
  struct Case {
    const char* name;
    bool enemyMeetsDefault;  // matrix entry (0, 9)
    int blockLayerLater;     // the block is recoloured before the ball arrives
    bool expectHit;
  };
  const Case cases[] = {
      {"all layers meet by default", true, kEnemy, true},
      {"a pair turned off passes through", false, kEnemy, false},
      {"recolouring onto a layer that meets is seen", false, kFriend, true},
      {"recolouring onto a layer turned off is seen", true, 12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestWorld w;
    // The ball stays on layer 0, so layer 12 is the one a recoloured block can move to in order to
    // stop meeting it.
    w.physics.SetLayerCollision(12, 0, false);
    w.physics.SetLayerCollision(0, kEnemy, c.enemyMeetsDefault);
    EXPECT_EQ(w.physics.GetLayerCollision(kEnemy, 0), c.enemyMeetsDefault) << "symmetric";
    GameObject& block = w.Block("block", {0, 0, 3}, kEnemy, false);
    GameObject& ball = w.Ball({0, 0, 0});
    w.Body(ball).SetUseGravity(false);
    // The block is already in the world on kEnemy before its layer changes, so the new layer has
    // to reach an existing collider.
    w.Steps(2);
    PhysicsTestWorld::SetLayer(block, c.blockLayerLater);
    w.Body(ball).SetVelocity({0, 0, 5});
    w.Steps(100);
    EXPECT_EQ(w.Log(ball).CollisionsWith(PhysicsTestWorld::Hit(block)), c.expectHit ? 1 : 0);
    // In two seconds at speed 5 a free ball covers 10 units, while a blocked one stays short of
    // the near face at 2.5.
    EXPECT_EQ(ball.transform().position().z > 4, !c.expectHit);
  }
}

TEST(PhysicsContacts, TurningAPairOffWhileTouchingEndsTheContact) {
  PhysicsTestWorld w;
  GameObject& block = w.Block("block", {0, 0, 1}, kEnemy, false);
  GameObject& ball = w.Ball({0, 0, 0}, 0.5f);  // touching from the start
  w.Body(ball).SetUseGravity(false);
  GameObject& named = PhysicsTestWorld::Hit(block);
  w.Steps(3);
  ASSERT_EQ(w.Log(ball).CollisionsWith(named), 1);
  // Neither object is moved, so only the matrix can end the contact, and only the matrix can start
  // it again below.
  w.physics.SetLayerCollision(0, kEnemy, false);
  w.Steps(3);
  EXPECT_EQ(w.physics.touchingPairs(), 0u);
  w.physics.SetLayerCollision(0, kEnemy, true);
  w.Steps(3);
  EXPECT_EQ(w.Log(ball).CollisionsWith(named), 2);
}

// The ball meets two enemies in the same step; its handler changes the scene at once. The order
// in which the two sides of a pair are told is not part of the contract, so the checks hold
// for either.
TEST(PhysicsContacts, HandlersMayChangeTheSceneDuringDelivery) {
  enum class Action { DEACTIVATE_OTHER, DEACTIVATE_SELF, RECOLOUR_OTHER_TO_OFF_LAYER, MAKE_SELF_KINEMATIC };
  const std::pair<Action, const char*> actions[] = {
      {Action::DEACTIVATE_OTHER, "deactivate the other object"},
      {Action::DEACTIVATE_SELF, "deactivate the ball"},
      {Action::RECOLOUR_OTHER_TO_OFF_LAYER, "move the block not yet told to a layer that does not meet"},
      {Action::MAKE_SELF_KINEMATIC, "make the ball kinematic"},
  };
  for (const auto& [action, name] : actions) {
    SCOPED_TRACE(name);
    PhysicsTestWorld w;
    w.physics.SetLayerCollision(0, 12, false);
    // The blocks sit evenly on both sides of the ball's path, so it reaches both in the same step
    // and the first handler call can affect a pair still waiting to be told.
    GameObject& left = w.Block("left", {-0.45f, 0, 1}, kEnemy, true);
    GameObject& right = w.Block("right", {0.45f, 0, 1}, kEnemy, true);
    GameObject& ball = w.Ball({0, 0, 0});
    for (GameObject* o : {&ball, &left, &right}) w.Body(*o).SetUseGravity(false);
    int handled = 0;
    w.Log(ball).onCollision = [&](const Collision& c) {
      ++handled;
      GameObject& other = *c.gameObject;
      switch (action) {
        case Action::DEACTIVATE_OTHER:
          other.SetActive(false);
          break;
        case Action::DEACTIVATE_SELF:
          ball.SetActive(false);
          break;
        case Action::RECOLOUR_OTHER_TO_OFF_LAYER:
          // Recolours the block this call is not about. Its contact has already been found, so
          // delivery must check the layers again before telling it.
          PhysicsTestWorld::SetLayer(&other == &left ? right : left, 12);
          break;
        case Action::MAKE_SELF_KINEMATIC:
          w.Body(ball).SetKinematic(true);
          break;
      }
    };
    w.Body(ball).SetVelocity({0, 0, 8});
    w.Steps(30);
    const int blocksTold = w.Log(left).CollisionsWith(ball) + w.Log(right).CollisionsWith(ball);
    // However the handler changed the scene, no log may have been called while its own object was
    // inactive.
    for (GameObject* o : {&ball, &left, &right}) EXPECT_FALSE(w.Log(*o).heardWhileInactive) << o->name;
    switch (action) {
      case Action::DEACTIVATE_OTHER:
        EXPECT_GE(handled, 1);
        // One or both blocks may have been hit and switched off, so the check asks only that they
        // are not both still active.
        EXPECT_FALSE(left.activeSelf() && right.activeSelf());
        EXPECT_EQ(w.physics.touchingPairs(), 0u) << "a deactivated block keeps no contact";
        break;
      case Action::DEACTIVATE_SELF:
        // The first call takes the ball out of the world, so the second pair is dropped although
        // it started in the same step.
        EXPECT_EQ(handled, 1);
        EXPECT_FALSE(w.Body(ball).inWorld());
        EXPECT_EQ(w.physics.touchingPairs(), 0u);
        break;
      case Action::RECOLOUR_OTHER_TO_OFF_LAYER:
        EXPECT_EQ(handled, 1) << "the second pair no longer meets and is not reported";
        EXPECT_EQ(blocksTold, 1);
        break;
      case Action::MAKE_SELF_KINEMATIC:
        // Unlike a layer change or deactivation, turning kinematic does not withdraw contacts that
        // have already started.
        EXPECT_EQ(handled, 2) << "both pairs had started; both are told";
        EXPECT_EQ(blocksTold, 2);
        EXPECT_TRUE(w.Body(ball).isKinematic());
        break;
    }
  }
}

TEST(PhysicsContacts, BehavioursOnTheBodyObjectHearContactsOfItsChildColliders) {
  PhysicsTestWorld w;
  w.Floor();
  GameObject& block = w.Block("block", {0, 0.5f, 2}, kFriend, true);
  auto& meshLog = PhysicsTestWorld::Log(*block.FindChild("block.mesh"));
  GameObject& ball = w.Ball({0, 0.35f, 0});
  w.Steps(2);
  w.Body(ball).SetVelocity({0, 0, 5});
  w.Steps(40);
  const int met = w.Log(ball).CollisionsWith(block);
  EXPECT_GE(met, 1) << "the other object is the body's, not the mesh's";
  EXPECT_EQ(w.Log(block).CollisionsWith(ball), met);
  // The mesh child carries the collider and its parent the body. Behaviours on both hear each
  // start, so the child's count must match the parent's.
  EXPECT_EQ(meshLog.CollisionsWith(ball), met);
}

}  // namespace
}  // namespace engine
