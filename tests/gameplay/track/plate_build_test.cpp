// The plate and floor building a real level in a real scene: rows within reach, the grid
// placement of every node, the finish line and the floor running ahead of the plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/math.h"
#include "core/pool.h"
#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/controller_challenges.h"
#include "gameplay/element.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"
#include "gameplay/generator_floor.h"
#include "gameplay/plate.h"
#include "scene/build_track.h"
#include "scene/track_values.h"

namespace {

using namespace vok::application;

// One part: a friend and an enemy, an empty row, then a row of three.
constexpr const char* kPart = "0;;1||1;;;;;\n;;;;;;;\n2,1;2,1;2,1;;;;;";

// Each test gets a fresh scene, track and pools from SetUp. A test may change part_ first, then
// calls Build and inspects the plate, the pools or the finish line through track_.
class PlateBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random decoration picks the same from run to run.
    vok::Math::Seed(4);
    context_.time = &time_;
    context_.tweens = &tweens_;
    context_.physics = &physics_;
    scene_ = std::make_unique<engine::Scene>(context_);
    context_.scene = scene_.get();
    controllerObject_ = std::make_unique<engine::GameObject>("controller");
    controller_ = &controllerObject_->AddComponent<Controller>();  // not in the scene: no start-up

    controller_->character = &Add<entities::Character>("ball");
    controller_->cameras.main = &Add<entities::MainCamera>("camera");
    controller_->cameras.main->transform().localPosition = {0, 3, -4};
    controller_->environment = &Add<entities::Environment>("environment");
    controller_->environment->parent = &Add<vok::Node>("parent");

    // The first source answers "map_data" with a fixed map and any other key with its fallback.
    // The second serves part_ for whatever path starts with "Parts/" and reads it at the time of
    // the call, so a test that assigns part_ before Build gets its own level.
    challenges_ = std::make_unique<ControllerChallenges>(ControllerChallenges::Sources{
        [](std::string_view key, std::string_view fallback) {
          return key == "map_data" ? std::string("1,0,0") : std::string(fallback);
        },
        [this](std::string_view path) -> std::optional<std::string> {
          if (path.starts_with("Parts/")) return part_;
          return std::nullopt;
        },
        {}});
    track_ = vok::scene::BuildTrackObjects(*scene_, *controller_, *challenges_);
  }

  // The scene takes ownership of the object. The returned reference stays valid because only the
  // unique_ptr moves, not the object that holds the component.
  template <class T>
  T& Add(std::string name) {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    T& component = object->template AddComponent<T>();
    scene_->Add(std::move(object));
    return component;
  }

  // Reset starts the level over and one UpdateGame lays the rows within reach, which for these
  // short parts is the whole level.
  void Build() {
    track_.generator->Reset();
    track_.generator->UpdateGame();
  }

  // Built items, as (x, z) of every live element.
  std::vector<engine::Vec2> LivePlaces() const {
    // A pool's element list also holds clones that are not in use, so states.create has to filter
    // them out.
    std::vector<engine::Vec2> places;
    for (const auto& group : track_.elements->decorationSkin[0].decorationGroups)
      for (vok::Pool* pool : group.decorations)
        for (vok::Node* n : pool->elements)
          if (n->states.create) places.push_back({n->transform().position().x, n->transform().position().z});
    return places;
  }

  std::string part_ = kPart;
  // Members are destroyed in reverse order, so the track and the scene go before the context,
  // physics, tweens and time that the scene was given. Keep these declared above scene_.
  engine::Time time_;
  engine::TweenManager tweens_;
  engine::PhysicsWorld physics_;
  engine::Context context_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<engine::GameObject> controllerObject_;
  Controller* controller_ = nullptr;
  std::unique_ptr<ControllerChallenges> challenges_;
  vok::scene::TrackObjects track_;
};

TEST_F(PlateBuild, EveryNodeStandsOnItsCellOfTheRowItWasBuiltIn) {
  Build();
  const generators::Plate& plate = *track_.plate;
  ASSERT_GT(plate.GetTotalLine(), 0);
  ASSERT_EQ(plate.index, plate.GetTotalLine()) << "a short level is built whole within reach";
  EXPECT_FLOAT_EQ(plate.stepX, 1);

  int expected = 0;
  for (int r = 0; r < plate.GetTotalLine(); ++r) {
    for (const level::LineNode& node : plate.levelData.lines[static_cast<std::size_t>(r)].data) {
      ++expected;
      // Eight unit columns start at -4, so column 0 stands at x -4 and column 7 at 3. Rows start
      // one step past z 1: row 0 is at z 2, row 1 at z 3.
      const float x = node.x - 4, z = 1 + static_cast<float>(r + 1);
      bool found = false;
      for (const auto& group : track_.elements->decorationSkin[0].decorationGroups)
        for (vok::Pool* pool : group.decorations)
          for (vok::Node* n : pool->elements) {
            if (!n->states.create) continue;
            const engine::Vec3 p = n->transform().position();
            found = found || (std::abs(p.x - x) < 1e-4f && std::abs(p.z - z) < 1e-4f);
          }
      EXPECT_TRUE(found) << "row " << r << " column " << node.x;
    }
  }
  // Two nodes in one row of kPart and three in another. The count keeps the test from passing on a
  // level that came out empty, where the loops would check nothing.
  EXPECT_EQ(expected, 5);
}

TEST_F(PlateBuild, FinishLineEndsOneStepPastTheLastRowAndTheFloorRunsTenPast) {
  Build();
  const generators::Plate& plate = *track_.plate;
  // The plate's position ends on the last row. If a level had 3 rows, the last would stand at z 1
  // + 3 = 4 and the finish line one stepZ beyond it.
  EXPECT_FLOAT_EQ(track_.finishLine->transform().position().z, plate.position.z + plate.stepZ);
  EXPECT_FLOAT_EQ(plate.position.z, 1 + static_cast<float>(plate.GetTotalLine()));
  // Together the two checks put the floor's end at least 10 and less than 20 past the plate: for a
  // plate at z 4, from 14 up to but not including 24.
  EXPECT_GE(track_.floor->position.z - 10, plate.position.z);
  EXPECT_LT(track_.floor->position.z - 20, plate.position.z);
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright it looks to the eye. The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(engine::Color c) {
  const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal
// luminance to 1.05 / 0.05 = 21 for white against black.
double Contrast(engine::Color a, engine::Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The end of a level has to be seen coming: a white line on the light floors was not.
TEST_F(PlateBuild, FinishLineStandsOutOnEveryFloorColourAcrossTheWholeTrack) {
  vok::scene::ApplyColorSkins(*controller_);
  const auto& skins = controller_->environment->settings.skins;
  ASSERT_FALSE(skins.empty());
  // Both edges start at the far opposite end, so the first mesh found replaces them. Each mesh
  // then widens the span by half its width on either side of its centre.
  float left = 1e9f, right = -1e9f;
  std::vector<engine::Color> colours;
  for (const auto& child : track_.finishLine->gameObject().children())
    if (auto* mesh = child->GetComponent<engine::MeshRenderer>()) {
      colours.push_back(mesh->material().color);
      const engine::Vec3 p = child->transform().localPosition, size = child->transform().localScale;
      left = std::min(left, p.x - size.x / 2);
      right = std::max(right, p.x + size.x / 2);
    }
  ASSERT_FALSE(colours.empty());
  // The track's middle is -0.5, not 0, because the column centres run from -4 to 3.
  EXPECT_NEAR(left, -0.5f - vok::scene::track::kFloorWidth / 2, 1e-4f);
  EXPECT_NEAR(right, -0.5f + vok::scene::track::kFloorWidth / 2, 1e-4f);
  for (std::size_t i = 0; i < skins.size(); ++i) {
    // One colour of the line that stands out is enough, so the best ratio counts: a line of light
    // and dark pieces passes on a light floor through its dark ones. 3 is the WCAG minimum for
    // graphics.
    double best = 0;
    for (const engine::Color& c : colours) best = std::max(best, Contrast(c, skins[i].floor));
    EXPECT_GE(best, 3.0) << "skin " << i << ": the finish line melts into the floor";
  }
}

TEST_F(PlateBuild, EnemiesTakeTheEnemyLayerAndFriendsTheFriendLayer) {
  Build();
  int friends = 0, enemies = 0;
  for (const auto& group : track_.elements->decorationSkin[0].decorationGroups)
    for (vok::Pool* pool : group.decorations)
      for (vok::Node* n : pool->elements) {
        if (!n->states.create) continue;
        const int layer = n->gameObject().layer;
        // A comparison adds 1 when the layer matches and 0 otherwise. An element on some third
        // layer would be counted in neither sum, and the totals of 4 and 1 would then fall short.
        friends += layer == entities::kFriendLayer;
        enemies += layer == entities::kEnemyLayer;
      }
  EXPECT_EQ(friends, 4);
  EXPECT_EQ(enemies, 1);
}

// A friend shoved into an enemy stops against it: the enemy never moves, so nothing the ball
// pushes can close a gap between enemies.
TEST_F(PlateBuild, FriendShovedIntoAnEnemyLeavesTheEnemyWhereItStands) {
  Build();
  scene_->RunStarts();
  // The part's one enemy and the friend two cells to its left.
  std::vector<entities::Element*> built;
  for (const auto& group : track_.elements->decorationSkin[0].decorationGroups)
    for (vok::Pool* pool : group.decorations)
      for (vok::Node* n : pool->elements)
        if (auto* e = dynamic_cast<entities::Element*>(n); e && e->states.create) built.push_back(e);
  entities::Element* enemy = nullptr;
  for (entities::Element* e : built)
    if (e->gameObject().layer == entities::kEnemyLayer) enemy = e;
  ASSERT_TRUE(enemy);
  // The friend is found by sharing the enemy's z. That row holds just two nodes, in columns 0 and
  // 2, so the match is unique.
  entities::Element* shoved = nullptr;
  for (entities::Element* e : built)
    if (e != enemy && std::abs(e->transform().position().z - enemy->transform().position().z) < 1e-4f)
      shoved = e;
  ASSERT_TRUE(shoved && shoved->components.rigidbody);
  const engine::Vec3 enemyAt = enemy->transform().position();
  const float shovedFrom = shoved->transform().position().x;
  shoved->components.rigidbody->SetVelocity({6, 0, 0});
  // 100 steps of 0.02 s make 2 s. At 6 units a second the friend could cover 12 units, far more
  // than the 2 to the enemy, so time is not what stops it.
  for (int i = 0; i < 100; ++i) physics_.Step(0.02f);

  const engine::Vec3 enemyNow = enemy->transform().position();
  EXPECT_NEAR(enemyNow.x, enemyAt.x, 1e-4f);
  EXPECT_NEAR(enemyNow.z, enemyAt.z, 1e-4f);
  const float shovedTo = shoved->transform().position().x;
  // The friend starts at x -4 and the enemy stands at -2, so it has to come to rest between -3.5
  // and -2.5: clearly moved, but not into or through the enemy.
  EXPECT_GT(shovedTo, shovedFrom + 0.5f) << "the friend is pushable";
  EXPECT_LT(shovedTo, enemyAt.x - 0.5f) << "and stops against the enemy";
}

// Elements that leave the scene during play go back to their pools, also after the pools were
// cleared, so attempt after attempt reuses the same clones.
TEST_F(PlateBuild, ElementsLeavingTheSceneReturnToTheirPoolsForReuse) {
  auto capacity = [this] {
    int total = 0;
    for (const auto& group : track_.elements->decorationSkin[0].decorationGroups)
      for (vok::Pool* pool : group.decorations) total += pool->parameters.capacity;
    return total;
  };
  auto live = [this] {
    int total = 0;
    for (const auto& group : track_.elements->decorationSkin[0].decorationGroups)
      for (vok::Pool* pool : group.decorations) total += pool->Count();
    return total;
  };
  // Moving the camera to z 1000 leaves the whole level behind it, and the late update then has to
  // send the elements back to their pools. The camera returns to its start afterwards, so the next
  // Build has the same reach.
  auto playThrough = [this] {
    Build();
    controller_->cameras.main->transform().localPosition = {0, 3, 1000};
    scene_->RunStarts();
    scene_->RunLateUpdate();
    controller_->cameras.main->transform().localPosition = {0, 3, -4};
  };
  // Clearing before the first run covers the case where elements must find their way back to pools
  // that have already been cleared.
  track_.elements->Prepare();
  track_.elements->Clear();
  for (int i = 0; i < 20; ++i) playThrough();  // random decorations reach every usable pool
  EXPECT_EQ(live(), 0);
  // Measured only after the warm-up, since a pool may still grow the first time its decoration is
  // drawn. From here on the capacity must not change: an element that failed to return would make
  // its pool grow to replace it.
  const int warm = capacity();
  for (int i = 0; i < 20; ++i) {
    track_.elements->Clear();
    playThrough();
  }
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(capacity(), warm);
}

// A shape's blocks come one after another, 0.01 s apart, each from a record the plate keeps
// for it; a new level cancels the blocks still waiting, and the records serve the next level.
TEST_F(PlateBuild, ShapeBlocksArriveStaggeredAndANewLevelCancelsTheOnesStillWaiting) {
  // Column 3 stands at x -1, so the three blocks belong at x -2, -1 and 0.
  part_ = ";;;3;;;;";  // a bar of three blocks around column 3
  std::vector<engine::Vec2> bar;
  // Looks up the one row that has a node instead of assuming its number. It reads the plate's
  // level data, so it has to run after Build.
  auto placeBar = [&] {
    const generators::Plate& plate = *track_.plate;
    for (int r = 0; r < plate.GetTotalLine(); ++r)
      if (!plate.levelData.lines[static_cast<std::size_t>(r)].data.empty()) {
        const float z = 1 + static_cast<float>(r + 1);
        bar = {{-2, z}, {-1, z}, {0, z}};
      }
  };
  // The pools list blocks in an order that need not follow x, while the expected bar is written
  // from left to right.
  auto sorted = [](std::vector<engine::Vec2> v) {
    std::sort(v.begin(), v.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    return v;
  };

  Build();
  placeBar();
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_TRUE(LivePlaces().empty()) << "blocks wait for their delays";
  // At 0.005 s the first block has arrived and the second, 0.01 s behind it, has not. The next
  // update brings the clock to 0.105 s, well past the third, which trails the first by 0.02 s.
  tweens_.Update(0.005f, 0.005f);
  EXPECT_EQ(LivePlaces().size(), 1u);
  tweens_.Update(0.1f, 0.1f);
  EXPECT_EQ(sorted(LivePlaces()), bar);

  track_.elements->Clear();
  Build();
  track_.generator->Reset();  // the next level starts before any block of this one arrived
  // The same 0.1 s brought in the full bar above, so an empty scene here means the blocks were
  // cancelled and are not merely late.
  tweens_.Update(0.1f, 0.1f);
  EXPECT_TRUE(LivePlaces().empty());

  // Runs after the cancelled level on purpose: a record still marked as waiting or cancelled would
  // show up as a block missing from one of these bars.
  for (int level = 0; level < 3; ++level) {
    track_.elements->Clear();
    Build();
    tweens_.Update(0.1f, 0.1f);
    EXPECT_EQ(sorted(LivePlaces()), bar) << "level " << level;
  }
}

}  // namespace
