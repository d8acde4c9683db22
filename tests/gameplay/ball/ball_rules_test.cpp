// The ball's loss and finish rules, its shatter and its reset, on real Bullet contacts.
#include <gtest/gtest.h>

#include "ball_scene.h"
#include "engine/physics/rigid_body.h"
#include "gameplay/element.h"
#include "gameplay/fracture.h"

namespace {

using balltest::BallScene;
using balltest::State;
using vok::application::entities::Element;
using vok::application::entities::Fracture;

// Rolls a ball into blocks and trigger volumes in a small physics scene and checks what the
// contact does to the game state, the ball and the counters. Each row of the loss table sets a
// game state, a layer and whether the block carries an element, and says whether touching it loses
// and which cause is recorded. Tests set the state and the velocity first, then step frames until
// a condition holds or time runs out. A loss comes in two stages, a frozen but whole ball and then
// its fragments, so the moment of each check matters.
struct LossCase {
  const char* name;
  State state;
  int layer;
  bool element;  // the block is a track element with a level node
  bool loses;
  const char* cause;
};

class LossRule : public testing::TestWithParam<LossCase> {};

TEST_P(LossRule, TouchingABlockLosesOnlyOnTheEnemyLayerInGame) {
  const LossCase& c = GetParam();
  BallScene s;
  engine::GameObject& block = s.AddBox("block", {0, 0.5f, 2}, {1, 1, 1}, c.layer);
  if (c.element) {
    auto& element = block.AddComponent<Element>();
    element.Create(true);
    // Placed again after `Create`, so the block stands in the ball's path whatever that call does
    // to its transform.
    block.transform().SetPosition({0, 0.5f, 2});
    // These two numbers form the cause "2-7" expected in the table.
    element.node.modeId = 2;
    element.node.partId = 7;
  }
  s.controller->state = c.state;
  s.ball().components.rigidbody->SetVelocity({0, 0, 3});

  // Stops at the first frame in LOSE, which lets the checks below see the ball before it shatters.
  // At speed 3, the 1.5 s allow 4.5 units of travel towards a block at z = 2.
  const bool touched = s.FramesUntil([&] { return s.controller->state == State::LOSE; }, 1.5f);
  EXPECT_EQ(touched, c.loses);
  // Without a loss the ball must still be whole and no failure counted, though the state was
  // watched for the full 1.5 s.
  if (!c.loses) {
    EXPECT_TRUE(s.ball().states.create);
    EXPECT_TRUE(s.counter->fails.empty());
    return;
  }
  // At once: the state and the cause; the ball is still whole and frozen.
  ASSERT_EQ(s.counter->fails.size(), 1u);
  EXPECT_EQ(s.counter->fails[0], c.cause);
  EXPECT_EQ(s.ball().lastCause, c.cause);
  EXPECT_TRUE(s.ball().states.create);
  EXPECT_TRUE(s.ball().components.rigidbody->isKinematic());
  EXPECT_FALSE(s.ball().fracturedObject->gameObject().activeSelf());
  // 0.1 s later: shattered, the fragments flying from where the ball was.
  const engine::Vec3 at = s.ball().transform().position();
  s.Frames(9);
  EXPECT_FALSE(s.ball().states.create);
  EXPECT_FALSE(s.ball().gameObject().activeSelf());
  Fracture& fracture = *s.ball().fracturedObject;
  ASSERT_TRUE(fracture.gameObject().activeSelf());
  EXPECT_NEAR(glm::distance(fracture.gameObject().transform().position(), at), 0, 1e-3f);
  s.Frames(10);
  // Holds the largest distance, so one fragment beyond 0.5 is enough.
  float spread = 0;
  for (const auto& piece : fracture.gameObject().children())
    spread = std::max(spread, glm::distance(piece->transform().position(), at));
  EXPECT_GT(spread, 0.5f) << "fragments fly apart";
  // A second contact during LOSE changes nothing.
  EXPECT_EQ(std::count(s.controller->entered.begin(), s.controller->entered.end(), State::LOSE), 1);
}

// Rows differ from the losing one in state, layer or element, so a failure points at the condition
// at fault. "-1--1" is the cause for a block without an element: -1, a hyphen, -1. The row names
// become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LossRule,
                         testing::Values(LossCase{"EnemyInGame", State::GAME, 9, true, true, "2-7"},
                                         LossCase{"EnemyOutsideAnyPart", State::GAME, 9, false, true,
                                                  "-1--1"},
                                         LossCase{"EnemyInMenu", State::MENU, 9, true, false, ""},
                                         LossCase{"EnemyInPrepare", State::PREPARE, 9, true, false, ""},
                                         LossCase{"FriendInGame", State::GAME, 8, true, false, ""},
                                         LossCase{"PlainBlockInGame", State::GAME, 0, false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinishRule, EnteringTheFinishVolumeCompletesInAnyState) {
  // A new scene for each state, because finishing changes the controller's state and moves the
  // ball.
  for (const State state : {State::GAME, State::PREPARE}) {
    BallScene s;
    engine::GameObject& finish = s.AddBox("finish", {0, 1, 2}, {8, 2, 0.5f}, 0, true);
    finish.tag = "FINISH";
    s.controller->state = state;
    s.ball().components.rigidbody->SetVelocity({0, 0, 3});
    EXPECT_TRUE(s.FramesUntil([&] { return s.controller->state == State::COMPLETE; }, 1.5f));
    EXPECT_TRUE(s.ball().states.create) << "finishing breaks nothing";
  }
}

TEST(FinishRule, AnUntaggedTriggerDoesNothing) {
  BallScene s;
  // Same place, size and trigger flag as the finish volume above; the missing tag is the
  // difference that keeps the state at GAME.
  s.AddBox("zone", {0, 1, 2}, {8, 2, 0.5f}, 0, true);
  s.controller->state = State::GAME;
  s.ball().components.rigidbody->SetVelocity({0, 0, 3});
  EXPECT_FALSE(s.FramesUntil([&] { return s.controller->state != State::GAME; }, 1.5f));
}

TEST(BallReset, BringsTheShatteredBallBackWholeStillAndDynamic) {
  BallScene s;
  s.AddBox("enemy", {0, 0.5f, 2}, {1, 1, 1}, 9);
  s.controller->state = State::GAME;
  s.ball().components.rigidbody->SetVelocity({0, 0, 3});
  // Waits for the shatter itself and not just for LOSE, since the ball stays whole for a moment
  // after the loss.
  ASSERT_TRUE(s.FramesUntil([&] { return !s.ball().states.create; }, 2));
  // Gives the fragments time to fly off; otherwise finding them gathered after the reset would
  // prove little.
  s.Frames(30);
  // The state leaves LOSE before the reset, and one frame then runs so the checks see the body
  // after a physics step. The speed limit of 0.2 leaves room for what that step may add.
  s.controller->state = State::PREPARE;
  s.ball().Reset();
  s.Frames(1);
  auto& body = *s.ball().components.rigidbody;
  EXPECT_TRUE(s.ball().states.create);
  EXPECT_NEAR(s.ball().transform().position().y, 0.35f, 0.02f);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_TRUE(body.useGravity());
  EXPECT_LT(glm::length(body.velocity()), 0.2f);
  Fracture& fracture = *s.ball().fracturedObject;
  EXPECT_FALSE(fracture.gameObject().activeSelf());
  for (const auto& piece : fracture.gameObject().children())
    EXPECT_LT(glm::length(piece->transform().localPosition), 0.35f) << "fragments gathered back inside";
}

TEST(BallPoints, RowsPassedInGameReachTheCounter) {
  BallScene s;
  s.controller->state = State::GAME;
  s.ball().components.rigidbody->SetVelocity({0, 0, 4});
  s.Frames(60);
  const float z = s.ball().transform().position().z;
  // The score may trail the position by one row: at z = 3.7 both 2 and 3 are accepted. The check
  // for more than 0 rules out a ball that hardly moved, where a score of 0 would fit the range.
  EXPECT_GE(s.counter->score, static_cast<int>(z) - 1);
  EXPECT_LE(s.counter->score, static_cast<int>(z));
  EXPECT_GT(s.counter->score, 0);
}

}  // namespace
