// What the game's own uses ask of bodies: the fast ball never tunnels through a thin block, a
// paused body resumes as it was, pulsing blocks collide at their current size, and a trigger
// riding a body moves with it.
#include <gtest/gtest.h>

#include "physics_test_world.h"

namespace engine {
namespace {

using testing::kEnemy;
using testing::kFriend;
using testing::PhysicsTestWorld;

TEST(PhysicsMotion, FastBallMeetsAThinBlockInsteadOfPassingThrough) {
  for (const bool continuous : {true, false}) {
    SCOPED_TRACE(continuous ? "swept" : "not swept");
    PhysicsTestWorld w;
    GameObject& wall = w.Block("wall", {0, 0, 5}, kEnemy, false, {4, 4, 0.05f});
    GameObject& ball = w.Ball({0, 0, 0}, 0.2f);
    RigidBody& body = w.Body(ball);
    body.SetUseGravity(false);
    body.SetContinuousCollision(continuous);
    body.SetVelocity({0, 0, 100});  // 2 units a step, five ball widths
    w.Steps(20);
    const bool stopped = ball.transform().position().z < 5;
    if (continuous) {
      EXPECT_TRUE(stopped);
      EXPECT_EQ(w.Log(ball).CollisionsWith(PhysicsTestWorld::Hit(wall)), 1);
    } else {
      EXPECT_FALSE(stopped) << "the fixture needs speed enough to tunnel without sweeping";
    }
  }
}

// The node layer pauses a body by saving its velocities and making it kinematic.
TEST(PhysicsMotion, PausedBodyHoldsStillAndResumesWithItsVelocity) {
  PhysicsTestWorld w;
  w.Floor();
  GameObject& ball = w.Ball({0, 0.35f, 0});
  RigidBody& body = w.Body(ball);
  w.Steps(5);
  body.SetVelocity({0, 0, 3});
  w.Steps(10);
  const Vec3 velocity = body.velocity();
  const Vec3 angular = body.angularVelocity();
  const Vec3 where = ball.transform().position();
  body.SetKinematic(true);
  w.Steps(50);
  EXPECT_EQ(ball.transform().position(), where);
  body.SetKinematic(false);
  body.SetVelocity(velocity);
  body.SetAngularVelocity(angular);
  EXPECT_EQ(body.velocity(), velocity);
  w.Steps(10);
  EXPECT_NEAR(ball.transform().position().z, where.z + velocity.z * 0.2f, 0.1f);
  EXPECT_NEAR(ball.transform().position().y, 0.35f, 0.01f) << "still on the floor";
}

TEST(PhysicsMotion, PulsingBlockCollidesAtItsCurrentSize) {
  PhysicsTestWorld w;
  GameObject& block = w.Block("block", {0, 0, 0}, kFriend, true);
  w.Body(block).SetUseGravity(false);
  w.Steps(1);
  EXPECT_TRUE(w.physics.OverlapSphere({0.7f, 0, 0}, 0.1f).empty());
  block.transform().localScale = {1.5f, 1, 1};  // a beat grows it on x
  EXPECT_EQ(w.physics.OverlapSphere({0.7f, 0, 0}, 0.1f).size(), 1u);
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0.6f, 0}, 0.05f).empty());
  block.FindChild("block.mesh")->GetComponent<BoxCollider>()->size = {1, 2, 1};
  EXPECT_EQ(w.physics.OverlapSphere({0, 0.9f, 0}, 0.05f).size(), 1u);
  block.transform().localScale = {1, 1, 1};
  EXPECT_TRUE(w.physics.OverlapSphere({0.7f, 0, 0}, 0.1f).empty());
}

TEST(PhysicsMotion, TriggerOnABodyRidesWithItAndReportsWhatItMeets) {
  PhysicsTestWorld w;
  GameObject& ball = w.Ball({0, 0, 0});
  RigidBody& body = w.Body(ball);
  body.SetUseGravity(false);
  auto sensor = std::make_unique<GameObject>("sensor");
  auto& box = sensor->AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = {0.2f, 0.2f, 2};
  box.center = {0, 0, 1.5f};  // reaches ahead of the ball
  GameObject& ahead = ball.AddChild(std::move(sensor));
  GameObject& block = w.Block("block", {0, 0, 6}, kEnemy, false);
  GameObject& mesh = PhysicsTestWorld::Hit(block);
  body.SetVelocity({0, 0, 2});
  int stepsToSense = 0;
  while (w.Log(ball).TriggersWith(mesh) == 0 && stepsToSense < 200) {
    w.Steps(1);
    ++stepsToSense;
  }
  EXPECT_EQ(w.Log(ball).TriggersWith(mesh), 1) << "the body's object hears its child's trigger";
  EXPECT_EQ(w.Log(mesh).TriggersWith(ahead), 1);
  EXPECT_TRUE(w.Log(ball).collisions.empty()) << "not yet touching the block itself";
  EXPECT_NEAR(ball.transform().position().z, 6 - 0.5f - 2.5f, 0.1f);
  EXPECT_EQ(w.Log(ball).TriggersWith(ball), 0) << "the sensor never meets its own ball";
}

}  // namespace
}  // namespace engine
