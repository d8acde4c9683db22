// Overlap and ray queries: what they find, what they leave out, and bad query input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics_test_world.h"

namespace engine {
namespace {

using testing::kEnemy;
using testing::kFriend;
using testing::PhysicsTestWorld;

// Checks overlap and ray queries against a small fixed scene whose distances are chosen so that
// shapes fall just inside or just outside a query. Tests build a fresh QueryScene, run queries on
// its world, and compare the colliders found by the object that carries them. For blocks that
// object is the mesh child, since the collider sits there and the body on the parent. Some tests
// step the world first and others query it straight after building, so queries must work in both
// states.
bool Contains(const std::vector<Collider*>& found, const GameObject& object) {
  return std::any_of(found.begin(), found.end(), [&](Collider* c) { return &c->gameObject() == &object; });
}

// Around the origin: blocks of 1 x 1 x 1 at various distances along x, a trigger, a ball.
struct QueryScene : PhysicsTestWorld {
  // These members are initialised in declaration order after the base class, so the world and
  // scene already exist when the first block is added. For blocks the reference is the mesh child,
  // and parent() leads back to the block itself.
  GameObject& inside = *Block("inside", {1, 0, 0}, kEnemy, true)->children().front();
  GameObject& grazing = *Block("grazing", {2.4f, 0, 0}, kFriend, false)->children().front();  // face at 1.9
  GameObject& beyond = *Block("beyond", {2.56f, 0, 0}, kFriend, true)->children().front();    // face at 2.06
  GameObject& otherLayer = *Block("other", {0, 0, 1}, 3, false)->children().front();
  GameObject& finish = Trigger("finish", {0, 0, -1}, {1, 1, 1});
  GameObject& ball = Ball({-1, 0, 0});

  // Hides the base class's Block and turns gravity off on dynamic blocks, so a step does not pull
  // them away from the distances the tests count on.
  GameObject* Block(const std::string& name, const Vec3& at, int layer, bool dynamic) {
    GameObject& block = PhysicsTestWorld::Block(name, at, layer, dynamic);
    if (dynamic) Body(block).SetUseGravity(false);
    return &block;
  }
};

TEST(PhysicsQueries, OverlapSphereFindsExactlyTheShapesItTouches) {
  struct Case {
    const char* name;
    LayerMask layers;
    bool triggers;
    std::vector<const char*> found;
  };
  const Case cases[] = {
      {"everything", kAllLayers, true, {"inside.mesh", "grazing.mesh", "other.mesh", "finish", "ball"}},
      {"the two colour layers", LayerBit(kFriend) | LayerBit(kEnemy), true, {"inside.mesh", "grazing.mesh"}},
      {"no triggers", kAllLayers, false, {"inside.mesh", "grazing.mesh", "other.mesh", "ball"}},
      {"no layer at all", 0, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QueryScene w;
    w.Steps(1);
    std::vector<Collider*> found;
    w.physics.OverlapSphere({0, 0, 0}, 2.0f, c.layers, found, c.triggers);
    // The order of results is not part of the contract, so both lists are sorted. Comparing whole
    // lists also catches a collider reported twice.
    std::vector<std::string> names;
    for (Collider* collider : found) names.push_back(collider->gameObject().name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected(c.found.begin(), c.found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST(PhysicsQueries, OverlapSphereSeesTheSceneAsItStandsNotAsItWasAtTheLastStep) {
  QueryScene w;
  w.Steps(1);
  // Moved, recoloured and switched off since the step: no step in between.
  w.grazing.parent()->transform().localPosition = {0, 0, 30};
  // Switching off the parent must hide the collider on its child.
  w.inside.parent()->SetActive(false);
  PhysicsTestWorld::SetLayer(*w.otherLayer.parent(), kEnemy);
  const auto found = w.physics.OverlapSphere({0, 0, 0}, 2.0f, LayerBit(kEnemy));
  EXPECT_FALSE(Contains(found, w.grazing));
  EXPECT_FALSE(Contains(found, w.inside));
  EXPECT_TRUE(Contains(found, w.otherLayer));
  EXPECT_TRUE(Contains(w.physics.OverlapSphere({0, 0, 30}, 0.6f), w.grazing));
  w.inside.parent()->SetActive(true);
  EXPECT_TRUE(Contains(w.physics.OverlapSphere({0, 0, 0}, 2.0f, LayerBit(kEnemy)), w.inside));
}

TEST(PhysicsQueries, BadOverlapInputFindsNothing) {
  QueryScene w;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0, 0}, 0).empty());
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0, 0}, -3).empty());
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0, 0}, nan).empty());
  EXPECT_TRUE(w.physics.OverlapSphere({nan, 0, 0}, 2).empty());
  EXPECT_FALSE(w.physics.OverlapSphere({0, 0, 0}, 2).empty()) << "and the world still answers";
}

TEST(PhysicsQueries, RaycastHitsTheNearestSolidColliderOnTheLayersAsked) {
  QueryScene w;
  RaycastHit hit;
  // The ray enters from the right: beyond's far face is at 2.56 + 0.5 = 3.06, ahead of grazing at
  // 2.9 and inside at 1.5.
  ASSERT_TRUE(w.physics.Raycast({10, 0, 0}, {-1, 0, 0}, 100, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &w.beyond);
  EXPECT_NEAR(hit.distance, 10 - 3.06f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 3.06f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, 1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, w.beyond.parent()->GetComponent<RigidBody>());

  ASSERT_TRUE(w.physics.Raycast({10, 0, 0}, {-1, 0, 0}, 100, hit, LayerBit(kEnemy)));
  EXPECT_EQ(&hit.collider->gameObject(), &w.inside);
  // Inside's face at 1.5 is 8.5 away from the start at 10, but the ray ends at x = 5.
  EXPECT_FALSE(w.physics.Raycast({10, 0, 0}, {-1, 0, 0}, 5, hit, LayerBit(kEnemy))) << "too short";
  // The ray runs from z = -5 to -0.6, through the trigger at -1.5..-0.5, and stops short of the
  // solid block whose face is at z = 0.5.
  EXPECT_FALSE(w.physics.Raycast({0, 0, -5}, {0, 0, 1}, 4.4f, hit)) << "triggers are not hit";
  EXPECT_FALSE(w.physics.Raycast({0, 0, 0}, {0, 0, 0}, 10, hit)) << "no direction";
}

}  // namespace
}  // namespace engine
