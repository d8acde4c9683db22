// The game screen: the result banner, the once-per-installation hints, the pause button and the
// clearing of the blocks around the ball after a revive.
#include "screens/game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string_view>

#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/text.h"
#include "gameplay/character.h"
#include "gameplay/counter.h"
#include "gameplay/decoration.h"
#include "gameplay/element.h"
#include "gameplay/environment.h"
#include "songs/display_song.h"
#include "tests/screens/flow/screens_fixture.h"

namespace vok::testing {
namespace {

using application::screens::Game;
namespace entities = application::entities;
namespace ui = application::screens;

// Drives a Game screen whose parts are built by hand on a real scene, so each test can read the
// nodes' create flags, scales, colours and layers directly. The constructor wires the banner,
// three hints, the song label and a counter into the screen. The tests then call Show, OnComplete,
// OnLose, OnPause or OnRevive and let frames pass. Hints depend on two inputs, the controller's
// counter and ball, and on flags kept in Storage, so those are set before the loss is announced.
// GameReviveTest adds a ball, an environment and physics steps, because a revive changes blocks
// around the ball.
class GameTest : public ::testing::Test, public ScreensFixture {
 protected:
  GameTest() : game(AddPanel<Game>("Game")) {
    banner = &ui::AddNode<vok::entities::Text>(game.gameObject(), "Result", {}, false);
    // The text and the canvas group go on before CacheComponents, so they are present when it
    // runs. BannerText and the fade check both rely on them.
    banner->gameObject().AddComponent<engine::Text>();
    banner->gameObject().AddComponent<engine::CanvasGroup>();
    banner->CacheComponents();
    game.texts.complete = banner;
    game.guide = &ui::AddNode(game.gameObject(), "Guide0", {}, false);
    game.guide2 = &ui::AddNode(game.gameObject(), "Guide1", {}, false);
    game.guideView = &ui::AddNode(game.gameObject(), "Guide2", {}, false);
    auto& song = ui::AddNode<entities::DisplaySong>(game.gameObject(), "Song", {}, false);
    song.text = &ui::AddLabel(song.gameObject(), "Title", {}, "", 40);
    game.song = &song;
    counter = &Add<entities::Counter>("Counter");
    controller->counter = counter;
    // One frame runs after everything is wired, so each test body starts from nodes that have
    // already been through an update.
    Frame();
  }
  // Reads x alone, which is enough for nodes that scale evenly on their axes.
  [[nodiscard]] float Scale(const Node& node) const { return Node_Scale::Get(node).x; }
  [[nodiscard]] std::string BannerText() const {
    return banner->gameObject().GetComponent<engine::Text>()->text;
  }

  Game& game;
  vok::entities::Text* banner = nullptr;
  entities::Counter* counter = nullptr;
};

// After Show the banner counts as created yet has scale 0, so the create flag alone does not tell
// whether the player sees it. The song label is the contrast: created and at full size at once.
TEST_F(GameTest, ShowKeepsTheBannerInvisibleAndShowsTheSongLabel) {
  game.Show();
  EXPECT_TRUE(banner->states.create);
  EXPECT_FLOAT_EQ(Scale(*banner), 0);
  EXPECT_FLOAT_EQ(Scale(*game.guide), 0);
  EXPECT_FLOAT_EQ(Scale(*game.guide2), 0);
  EXPECT_TRUE(game.song->states.create);
  EXPECT_FLOAT_EQ(Scale(*game.song), 1);
}

TEST_F(GameTest, ResultBannerSpringsInAndStaysUntilTheScreenHides) {
  // Both results run on the same screen, so the second pass also proves that Hide and Show bring
  // the banner back to a state from which it can spring in again.
  for (auto [announce, text] :
       {std::pair{&Game::OnComplete, "LEVEL COMPLETED"}, std::pair{&Game::OnLose, "LEVEL FAILED"}}) {
    game.Show();
    (game.*announce)();
    EXPECT_EQ(BannerText(), text);
    EXPECT_FLOAT_EQ(Node_Color::GetFade(*banner), 1);
    // The highest scale over the frames is kept because the overshoot lies somewhere in the
    // middle. At 60 frames a second, 40 frames are about 0.67 s, by which time the spring has
    // settled within 0.001 of 1.
    float peak = 0;
    for (int frame = 0; frame < 40; ++frame) {
      Frame();
      peak = std::max(peak, Scale(*banner));
    }
    EXPECT_GT(peak, 1.0f);  // the elastic overshoot
    EXPECT_NEAR(Scale(*banner), 1, 1e-3);
    // Three more seconds pass to show that the banner has no timeout of its own; it goes when the
    // screen hides.
    Advance(3);
    EXPECT_TRUE(banner->states.create);
    game.Hide();
    EXPECT_FALSE(banner->states.create);
  }
}

// How the run ended. The hint test turns BrokenBall into the counter's flag and OutOfView into the
// ball's last cause; Enemy sets neither and stands for the ordinary loss.
enum class Loss { Enemy, BrokenBall, OutOfView };

// One row of the hint table: what is stored before the loss, which hint must appear, and what must
// be stored afterwards. The hint is a pointer to a member, so a row can name it before any Game
// exists.
struct HintCase {
  const char* name;
  Loss loss;
  std::set<std::string_view> seenBefore;  // hint keys already stored
  Node* Game::*shown;                     // the hint on screen after the loss; nullptr for none
  std::set<std::string_view> seenAfter;
};

class GameHints : public GameTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(GameHints, EachKindOfLossShowsItsHintOncePerInstallation) {
  const HintCase& c = GetParam();
  const std::string_view keys[] = {Game::kGuideBrokenKey, Game::kGuideKey, Game::kGuideViewKey};
  // Each key is written, false as well as true, so a row states the whole starting condition.
  for (const std::string_view key : keys) Storage::SetBool(key, c.seenBefore.count(key) > 0);
  auto& ball = Add<entities::Character>("Ball");
  controller->character = &ball;
  counter->brokenBall = c.loss == Loss::BrokenBall;
  // For the other two losses the cause is just a text different from kLeftViewCause, which leaves
  // counter->brokenBall to tell them apart.
  ball.lastCause = c.loss == Loss::OutOfView ? std::string(entities::Character::kLeftViewCause) : "3-7";
  game.Show();
  // HintDue has to be asked before OnLose, because OnLose stores the hint as seen and the answer
  // then turns false.
  EXPECT_EQ(game.HintDue(), c.shown != nullptr);
  game.OnLose();
  for (Node* Game::*hint : {&Game::guide, &Game::guide2, &Game::guideView}) {
    Node& node = *(game.*hint);
    // Each hint is compared with the expected one, so the wrong hints are checked too. For
    // FirstBrokenBall, guide must be created at scale 1 while guide2 and guideView must not be.
    // When shown is nullptr no hint matches and all three must stay out of sight. The scale is
    // read with no frame in between, so the hint appears without growing in.
    EXPECT_EQ(node.states.create && Scale(node) == 1, hint == c.shown) << node.gameObject().name;
  }
  for (const std::string_view key : keys) EXPECT_EQ(Storage::GetBool(key), c.seenAfter.count(key) > 0) << key;
  EXPECT_FALSE(game.HintDue());  // the same kind of loss again shows nothing
}

constexpr std::string_view kBroken = Game::kGuideBrokenKey, kOther = Game::kGuideKey,
                           kView = Game::kGuideViewKey;

// The first three rows start with nothing stored, the next three with the key of the same loss,
// which silences the hint. The last two start with only the ordinary key stored: it must not
// silence the more specific hints, and the new key is added beside it, giving {kOther, kBroken} or
// {kOther, kView}.
INSTANTIATE_TEST_SUITE_P(
    Losses, GameHints,
    ::testing::Values(
        HintCase{"FirstLossOnAFreshInstall", Loss::Enemy, {}, &Game::guide2, {kOther}},
        HintCase{"FirstBrokenBall", Loss::BrokenBall, {}, &Game::guide, {kBroken}},
        HintCase{"FirstBallOutOfView", Loss::OutOfView, {}, &Game::guideView, {kView}},
        HintCase{"LaterLoss", Loss::Enemy, {kOther}, nullptr, {kOther}},
        HintCase{"LaterBrokenBall", Loss::BrokenBall, {kBroken}, nullptr, {kBroken}},
        HintCase{"LaterBallOutOfView", Loss::OutOfView, {kView}, nullptr, {kView}},
        HintCase{
            "BrokenBallAfterAnOrdinaryHint", Loss::BrokenBall, {kOther}, &Game::guide, {kOther, kBroken}},
        HintCase{
            "OutOfViewAfterAnOrdinaryHint", Loss::OutOfView, {kOther}, &Game::guideView, {kOther, kView}}),
    [](const auto& info) { return std::string(info.param.name); });

// Completing must not use up a hint either: the two keys read here stay false, so a later loss can
// still show its hint.
TEST_F(GameTest, ACompletedRunNeverShowsAHint) {
  game.Show();
  game.OnComplete();
  Advance(1);
  EXPECT_FALSE(game.guide->states.create);
  EXPECT_FALSE(game.guide2->states.create);
  EXPECT_FALSE(game.guideView->states.create);
  EXPECT_FALSE(Storage::GetBool(Game::kGuideBrokenKey));
  EXPECT_FALSE(Storage::GetBool(Game::kGuideKey));
}

// The argument decides: false leaves the controller running, true pauses it. The pauses count then
// shows that OnPause on the controller ran exactly once over both calls.
TEST_F(GameTest, OnlyThePauseButtonPausesTheController) {
  game.OnPause(false);
  EXPECT_FALSE(controller->IsPause());
  game.OnPause(true);
  EXPECT_TRUE(controller->IsPause());
  EXPECT_EQ(controller->pauses, 1);
}

// A block as the track builds it: the element with its body, the mesh child with the collider.
entities::Decoration& AddBlock(ScreensFixture& f, engine::Vec3 at, int layer, bool body) {
  auto root = std::make_unique<engine::GameObject>("Block");
  root->layer = layer;
  root->transform().localPosition = at;
  if (body) root->AddComponent<engine::RigidBody>();
  // The reference stays valid after root is moved into the scene, since moving the unique_ptr
  // hands over ownership without moving the object. It lasts as long as the scene keeps the block.
  auto& decoration = root->AddComponent<entities::Decoration>();
  auto mesh = std::make_unique<engine::GameObject>("mesh");
  mesh->layer = layer;
  mesh->AddComponent<Node>().autocreate = true;
  mesh->AddComponent<engine::BoxCollider>();
  mesh->AddComponent<engine::MeshRenderer>();
  root->AddChild(std::move(mesh));
  decoration.autocreate = true;
  // Runs after the mesh child is attached, so the child with its node, collider and renderer is in
  // place when the components are gathered.
  decoration.CacheComponents();
  f.scene.Add(std::move(root));
  return decoration;
}

// Puts a ball at (0, 0.5, 10) and an environment with one skin behind the controller. Distances in
// the tests are measured from that point.
class GameReviveTest : public GameTest {
 protected:
  GameReviveTest() {
    ball = &Add<entities::Character>("Ball");
    ball->gameObject().transform().localPosition = {0, 0.5f, 10};
    controller->character = ball;
    environment = &Add<entities::Environment>("Environment");
    // The three colours all differ, so a comparison with the ball's colour cannot pass by matching
    // another part of the skin.
    environment->settings.skins = {{{0.1f, 0.8f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.9f, 0.1f, 0.2f, 1}}};
    controller->environment = environment;
  }
  // One frame of node updates and then 0.02 s of physics, in that order, so changes made by the
  // nodes are there for the physics step that follows.
  void Step() {
    Frame();
    physics.Step(0.02f);
  }
  // Every show puts an element back at the origin for the generator to place: place it here.
  void Place(entities::Decoration& block, engine::Vec3 at) {
    block.transform().SetPosition(at);
    // A body is given the same place as the transform, so the two agree when physics next steps.
    // Blocks without a body need the transform alone.
    if (auto* body = block.gameObject().GetComponent<engine::RigidBody>()) body->MovePosition(at);
  }
  entities::Character* ball = nullptr;
  entities::Environment* environment = nullptr;
};

// With the ball at (0, 0.5, 10), nearEnemy is 1.5 away and nearStatic about 2.24, the root of 4 +
// 1. farEnemy is 7 away and must keep its layer. floorPiece is only 1 away but on layer 0, so
// closeness alone must not turn a block into a friend.
TEST_F(GameReviveTest, BlocksNearTheBallBecomeFriendsAndThoseWithABodyAreBlownAway) {
  auto& nearEnemy = AddBlock(*this, {1.5f, 0.5f, 10}, entities::kEnemyLayer, true);
  auto& nearStatic = AddBlock(*this, {-2, 0.5f, 11}, entities::kEnemyLayer, false);
  auto& farEnemy = AddBlock(*this, {0, 0.5f, 17}, entities::kEnemyLayer, true);
  auto& floorPiece = AddBlock(*this, {0, 0.5f, 11}, 0, true);
  // The blocks are shown during this step, which resets them to the origin. Placing them earlier
  // would be undone, so Place comes after it.
  Step();
  Place(nearEnemy, {1.5f, 0.5f, 10});
  Place(nearStatic, {-2, 0.5f, 11});
  // The track builder only switches on colliders of blocks with a body; this one stands in for
  // any other block with a live collider.
  nearStatic.gameObject().children().front()->GetComponent<engine::BoxCollider>()->enabled = true;
  Place(farEnemy, {0, 0.5f, 17});
  Place(floorPiece, {0, 0.5f, 11});
  // Lets physics take in the new places and the enabled collider before OnRevive looks around the
  // ball.
  Step();
  game.OnRevive();
  Step();
  EXPECT_EQ(nearEnemy.gameObject().layer, entities::kFriendLayer);
  EXPECT_EQ(nearStatic.gameObject().layer, entities::kFriendLayer);
  EXPECT_EQ(farEnemy.gameObject().layer, entities::kEnemyLayer);
  EXPECT_EQ(floorPiece.gameObject().layer, 0);
  const auto meshColour = [](entities::Decoration& d) {
    return d.gameObject().children().front()->GetComponent<engine::MeshRenderer>()->material().color;
  };
  EXPECT_EQ(meshColour(nearStatic), environment->GetColorSkin().ball);
  EXPECT_NE(meshColour(farEnemy), environment->GetColorSkin().ball);
  // The near block stands at x 1.5 and the ball at x 0, so being blown away means a positive x
  // velocity. The far block must have gained none.
  EXPECT_GT(nearEnemy.gameObject().GetComponent<engine::RigidBody>()->velocity().x, 0.5f);
  EXPECT_NEAR(farEnemy.gameObject().GetComponent<engine::RigidBody>()->velocity().x, 0, 1e-3);
}

// The block that ended the run, built as the track builds it (its role from the level node, not
// set by hand): the revive must clear it out of the ball's way, not only recolour it.
TEST_F(GameReviveTest, TheEnemyThatEndedTheRunIsTurnedAndBlownOutOfTheWay) {
  // Starts on layer 0, so the enemy layer asserted below can come only from UpdateData. It stands
  // 0.9 from the ball.
  auto& killer = AddBlock(*this, {0.9f, 0.5f, 10}, 0, true);
  Step();
  application::level::LineNode node;
  node.decorationType = 1;  // enemy
  killer.UpdateData(node);
  Place(killer, {0.9f, 0.5f, 10});
  auto* body = killer.gameObject().GetComponent<engine::RigidBody>();
  // Reads the material anew at each call, so the same check serves before and after the revive.
  const auto pattern = [&killer] {
    return killer.gameObject().children().front()->GetComponent<engine::MeshRenderer>()->material().pattern;
  };
  // These three assert the starting state, without which the later checks could pass on a block
  // that had never been a striped, kinematic enemy.
  ASSERT_EQ(killer.gameObject().layer, entities::kEnemyLayer);
  ASSERT_TRUE(body->isKinematic());
  ASSERT_EQ(pattern(), engine::Material::Pattern::STRIPES);
  Step();

  game.OnRevive();
  for (int i = 0; i < 25; ++i) Step();  // half a second

  EXPECT_EQ(killer.gameObject().layer, entities::kFriendLayer);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(pattern(), engine::Material::Pattern::NONE);
  // Adds the sideways and forward shifts and leaves height out, so a block that merely drops does
  // not count as cleared. A shift of 0.7 in x and 0.4 in z gives 1.1 and passes.
  const engine::Vec3 at = killer.transform().position();
  EXPECT_GT(std::abs(at.x - 0.9f) + std::abs(at.z - 10), 1.0f) << "the way must be cleared";
}

TEST_F(GameReviveTest, NothingNearTheBallChangesNothing) {
  // An enemy with a body, like the ones a revive turns, but 20 away from the ball, so distance is
  // what spares it.
  auto& far = AddBlock(*this, {0, 0.5f, 30}, entities::kEnemyLayer, true);
  Step();
  Place(far, {0, 0.5f, 30});
  Step();
  game.OnRevive();
  Step();
  EXPECT_EQ(far.gameObject().layer, entities::kEnemyLayer);
}

}  // namespace
}  // namespace vok::testing
