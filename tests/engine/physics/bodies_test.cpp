// RigidBody: force modes, drag, constraints, gravity, kinematic bodies following their
// transforms, hand-placed dynamic bodies, explosions and bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_test_world.h"

namespace engine {
namespace {

using testing::kEnemy;
using testing::kFriend;
using testing::kStep;
using testing::PhysicsTestWorld;

// Drives bodies and colliders through a small test world and compares what comes out after a known
// number of fixed steps with values worked out by hand. FloatingBox builds the usual subject, a
// dynamic block with gravity off and a chosen mass, so that only what the test applies moves it.
// Forces, settings and hand-made transform changes go in first, w.Steps runs them, and results are
// read back from the body, its object's transform or an overlap query.
GameObject& FloatingBox(PhysicsTestWorld& w, const Vec3& at, float mass = 1) {
  GameObject& block = w.Block("box", at, kFriend, true);
  RigidBody& body = w.Body(block);
  body.SetUseGravity(false);
  body.SetMass(mass);
  return block;
}

TEST(PhysicsBodies, ForceModesChangeVelocityByTheirOwnRules) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, for 10 units on a body of mass 2
  };
  // With a step of 0.02 and mass 2, FORCE gives 10 * 0.02 / 2 = 0.1, ACCELERATION 0.2, IMPULSE 10
  // / 2 = 5 and VELOCITY_CHANGE 10. Only FORCE and IMPULSE divide by the mass.
  const Case cases[] = {
      {ForceMode::FORCE, 10 * kStep / 2},
      {ForceMode::ACCELERATION, 10 * kStep},
      {ForceMode::IMPULSE, 10.0f / 2},
      {ForceMode::VELOCITY_CHANGE, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PhysicsTestWorld w;
    RigidBody& body = w.Body(FloatingBox(w, {0, 0, 0}, 2));
    w.Steps(1);
    body.AddForce({10, 0, 0}, c.mode);
    w.Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
    // Nothing is added for this step, so a force that stayed queued would show: FORCE would read
    // 0.2 instead of 0.1.
    w.Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << "forces last one step only";
  }
}

TEST(PhysicsBodies, GravityDragAndConstraintsShapeTheMotion) {
  PhysicsTestWorld w;
  RigidBody& falling = w.Body(w.Block("falling", {0, 10, 0}, kFriend, true));
  RigidBody& dragged = w.Body(FloatingBox(w, {5, 0, 0}));
  dragged.SetDrag(2);
  dragged.SetVelocity({10, 0, 0});
  RigidBody& railed = w.Body(FloatingBox(w, {-5, 0, 0}));
  railed.SetConstraints(RigidBodyConstraints::FREEZE_POSITION_X | RigidBodyConstraints::FREEZE_ROTATION);
  railed.AddForce({5, 0, 5}, ForceMode::VELOCITY_CHANGE);
  w.Steps(1);
  // One push lands before the first step and one after it. The free z axis must sum them to 10,
  // while the frozen x must drop both.
  railed.AddForce({5, 0, 5}, ForceMode::VELOCITY_CHANGE);
  railed.AddTorque({0, 10, 0}, ForceMode::VELOCITY_CHANGE);
  w.Steps(49);  // one second

  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
  // Stepping does not follow the exact parabola: updating velocity before position falls 9.81 *
  // 0.0004 * 1275 = 5.003 rather than 4.905, which the tolerance covers.
  EXPECT_NEAR(falling.gameObject().transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  // Drag divides the velocity by 1.04 each step, leaving about 1.407 after 50. The continuous 10 *
  // exp(-2), about 1.353, would fail the tolerance.
  EXPECT_NEAR(dragged.velocity().x, 10 * std::pow(1 / (1 + 2 * kStep), 50.0f), 0.01f);
  EXPECT_EQ(railed.velocity().x, 0);
  EXPECT_NEAR(railed.velocity().z, 10, 1e-4f);
  EXPECT_EQ(railed.gameObject().transform().position().x, -5);
  EXPECT_EQ(railed.angularVelocity(), Vec3(0));
}

TEST(PhysicsBodies, GravityOffAndOnAgain) {
  PhysicsTestWorld w;
  RigidBody& body = w.Body(w.Block("box", {0, 5, 0}, kFriend, true));
  body.SetUseGravity(false);
  w.Steps(10);
  EXPECT_EQ(body.velocity(), Vec3(0));
  body.SetUseGravity(true);
  w.Steps(10);
  EXPECT_NEAR(body.velocity().y, -9.81f * 10 * kStep, 1e-3f);
}

TEST(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushesWhatItMeets) {
  PhysicsTestWorld w;
  GameObject& pusher = w.Block("pusher", {0, 0, 0}, kFriend, true);
  RigidBody& body = w.Body(pusher);
  body.SetKinematic(true);
  GameObject& box = FloatingBox(w, {0, 0, 2});
  w.Steps(1);
  for (int i = 1; i <= 50; ++i) {
    pusher.transform().localPosition.z = 0.05f * i;  // 2.5 units per second
    w.Steps(1);
    EXPECT_EQ(pusher.transform().position().z, 0.05f * i) << "physics never moves a kinematic body";
  }
  EXPECT_NEAR(body.velocity().z, 2.5f, 1e-3f) << "its velocity is its motion";
  // The pusher ends at 2.5 with its front face at 3, so a unit box pushed ahead of it is centred
  // near 3.5.
  EXPECT_GT(box.transform().position().z, 3.4f);
  EXPECT_EQ(w.Log(box).CollisionsWith(pusher), 1);

  body.SetKinematic(false);
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, -1});
  w.Steps(10);
  EXPECT_NEAR(pusher.transform().position().z, 2.5f - 0.2f, 0.01f) << "dynamic again, it moves itself";
}

TEST(PhysicsBodies, StaticCollidersFollowTheirObjectsAndScale) {
  PhysicsTestWorld w;
  GameObject& block = w.Block("static", {0, 0, 0}, kEnemy, false);
  w.Steps(1);
  block.transform().localPosition = {4, 0, 0};
  block.transform().localScale = {3, 1, 1};
  w.Steps(1);
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0, 0}, 0.4f).empty());
  // Centre 4 and width 3 span x from 2.5 to 5.5, so this probe, ending at 5.4, is inside and the
  // next, starting at 5.6, is outside.
  EXPECT_EQ(w.physics.OverlapSphere({5.3f, 0, 0}, 0.1f).size(), 1u) << "three times wider";
  EXPECT_TRUE(w.physics.OverlapSphere({5.7f, 0, 0}, 0.1f).empty());
}

TEST(PhysicsBodies, DynamicBodyPlacedByHandStartsFromThere) {
  PhysicsTestWorld w;
  GameObject& box = FloatingBox(w, {0, 0, 0});
  RigidBody& body = w.Body(box);
  body.SetVelocity({1, 0, 0});
  w.Steps(10);
  EXPECT_NEAR(box.transform().position().x, 0.2f, 1e-4f);
  box.transform().localPosition = {0, 3, 0};
  box.transform().SetLocalEulerAngles({0, 90, 0});
  w.Steps(1);
  // One step at speed 1 from the hand-placed x of 0. Carrying on from the old pose would give
  // 0.22, and the quarter turn must not swing the velocity.
  EXPECT_NEAR(box.transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 3, 1e-4f);
  EXPECT_NEAR(box.transform().localEulerAngles().y, 90, 1e-2f);
}

TEST(PhysicsBodies, BodyUnderAMovingParentWritesItsWorldPose) {
  PhysicsTestWorld w;
  auto holder = std::make_unique<GameObject>("holder");
  holder->transform().localPosition = {10, 0, 0};
  holder->transform().SetLocalEulerAngles({0, 90, 0});
  GameObject& parent = w.Add(std::move(holder));
  GameObject& box = FloatingBox(w, {0, 0, 0});
  box.SetParent(&parent);
  box.transform().localPosition = {0, 0, 1};  // world (11, 0, 0)
  w.Body(box).SetVelocity({0, 1, 0});
  w.Steps(50);
  // The holder's turn maps local z to world x. Writing the world pose straight into localPosition
  // would apply the parent twice and put x near 10.
  EXPECT_NEAR(box.transform().position().x, 11, 1e-3f);
  EXPECT_NEAR(box.transform().position().y, 1, 1e-3f);
  EXPECT_EQ(w.physics.OverlapSphere({11, 1, 0}, 0.1f).size(), 1u);
}

TEST(PhysicsBodies, ExplosionPushesAwayFromItsCentreAndFadesWithDistance) {
  PhysicsTestWorld w;
  RigidBody& near = w.Body(FloatingBox(w, {1, 0, 0}));    // nearest face 0.5 from the centre
  RigidBody& far = w.Body(FloatingBox(w, {-2, 0, 0}));    // 1.5
  RigidBody& behind = w.Body(FloatingBox(w, {0, 0, 4}));  // 3.5: out of reach
  w.Steps(1);
  for (RigidBody* body : {&near, &far, &behind})
    body->AddExplosionForce(10, {0, 0, 0}, 2.5f, 0, ForceMode::VELOCITY_CHANGE);
  // Fading uses the distance to the nearest face, giving 8 here and 4 for the far box; distances
  // to the box centres would give 6 and 2. No step runs in between, so velocity() must show the
  // push at once.
  EXPECT_NEAR(near.velocity().x, 10 * (1 - 0.5f / 2.5f), 1e-3f);
  EXPECT_NEAR(far.velocity().x, -10 * (1 - 1.5f / 2.5f), 1e-3f);
  EXPECT_EQ(behind.velocity(), Vec3(0));

  PhysicsTestWorld lifted;
  RigidBody& side = lifted.Body(FloatingBox(lifted, {2, 0, 0}));
  lifted.Steps(1);
  side.AddExplosionForce(10, {0, 0, 0}, 0, 2, ForceMode::VELOCITY_CHANGE);
  // Both parts above 5 mean a speed over 7.07, so a radius of 0 must not cut the push off.
  EXPECT_GT(side.velocity().y, 5) << "the upwards modifier lifts";
  EXPECT_GT(side.velocity().x, 5);
}

TEST(PhysicsBodies, BadValuesNeverReachTheBody) {
  PhysicsTestWorld w;
  RigidBody& body = w.Body(FloatingBox(w, {0, 0, 0}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  body.SetMass(-1);
  EXPECT_GT(body.mass(), 0);
  body.SetMass(nan);
  EXPECT_GT(body.mass(), 0);
  body.SetMass(1);
  body.SetVelocity({nan, 2, inf});
  // Bad components become 0 one by one, and the good y survives.
  EXPECT_EQ(body.velocity(), Vec3(0, 2, 0));
  body.AddForce({nan, 0, 0}, ForceMode::VELOCITY_CHANGE);
  body.AddExplosionForce(nan, {0, 0, 0}, 1);
  w.physics.Step(nan);
  w.physics.Step(-1);
  w.Steps(1);
  EXPECT_EQ(body.velocity(), Vec3(0, 2, 0));
  // The two bad Step calls must not advance time: one good step at speed 2 gives 0.04.
  EXPECT_NEAR(body.gameObject().transform().position().y, 2 * kStep, 1e-5f);
}

}  // namespace
}  // namespace engine
