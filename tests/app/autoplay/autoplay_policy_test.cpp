// The good bot's lane choice and drag, on hand-made tracks.
#include "app/autoplay_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vok::app::ChooseLane;
using vok::app::ClearDistance;
using vok::app::DragForStep;
using vok::app::Footprint;
using vok::app::LaneOptions;

// One enemy cell at column x, row z, widened by `w` (ball radius plus margin).
Footprint Cell(float x, float z, float w = 0.9f) {
  return {x - 0.45f - w, x + 0.45f + w, z - 0.45f - w, z + 0.45f + w};
}

TEST(ClearDistance, StraightLaneIsClearUntilTheFirstBlockInIt) {
  const std::vector<Footprint> enemies = {Cell(0, 6), Cell(3, 3)};
  const LaneOptions options;
  EXPECT_NEAR(ClearDistance(0, 0, 4, 0, enemies, options), 6 - 1.35f, 1e-4f);
  EXPECT_EQ(ClearDistance(-2.5f, 0, 4, -2.5f, enemies, options), options.horizon);
}

TEST(ClearDistance, SlidingAcrossMeetsWhatLiesOnTheWay) {
  // Going from x 0 to x 3 passes x 1.5 after a short roll: a block there stops that lane.
  const std::vector<Footprint> enemies = {Cell(1.5f, 1.5f, 0.6f)};
  const LaneOptions options;
  EXPECT_LT(ClearDistance(0, 0, 3.5f, 3, enemies, options), 1.5f);
  EXPECT_EQ(ClearDistance(0, 0, 3.5f, -3, enemies, options), options.horizon);
}

TEST(ClearDistance, BlocksBehindTheBallDoNotCount) {
  const std::vector<Footprint> enemies = {Cell(0, -3)};
  EXPECT_EQ(ClearDistance(0, 0, 4, 0, enemies, LaneOptions{}), LaneOptions{}.horizon);
}

TEST(ChooseLane, FindsTheGapInAWall) {
  // A wall across the row at z 5 with a two-cell gap at columns 1 and 2.
  std::vector<Footprint> enemies;
  for (int column : {-4, -3, -2, -1, 0, 3}) enemies.push_back(Cell(static_cast<float>(column), 5, 0.57f));
  LaneOptions options;
  options.minX = -3.9f;
  options.maxX = 2.9f;
  const auto plan = ChooseLane(0, 0, 3.8f, 0, enemies, options);
  EXPECT_GT(plan.x, 0.9f);
  EXPECT_LT(plan.x, 2.1f);
  EXPECT_EQ(plan.clear, options.horizon);
}

TEST(ChooseLane, KeepsItsTargetWhileItIsAsGoodAndStaysInsideTheTrack) {
  const std::vector<Footprint> none;
  LaneOptions options;
  options.minX = -2;
  options.maxX = 2;
  EXPECT_FLOAT_EQ(ChooseLane(1, 0, 4, 1.25f, none, options).x, 1.25f) << "no dithering on an empty track";
  const float pulledIn = ChooseLane(1.9f, 0, 4, 5, none, options).x;
  EXPECT_LE(pulledIn, 2) << "a target off the track is pulled in";
  EXPECT_GE(pulledIn, 1.75f);
}

TEST(ChooseLane, PrefersTheNearerOfTwoEquallyClearLanes) {
  // Blocks at columns -1..1 ahead: both sides are clear, the right one is nearer the ball.
  const std::vector<Footprint> enemies = {Cell(-1, 4, 0.57f), Cell(0, 4, 0.57f), Cell(1, 4, 0.57f)};
  const auto plan = ChooseLane(0.4f, 0, 3.8f, 0.4f, enemies, LaneOptions{});
  EXPECT_GT(plan.x, 1.5f);
}

// Two half walls a row apart, the first open on the right, the second on the left: no lane is
// clear, but the free row between them lets the ball stop and slide across.
std::vector<Footprint> Staircase() {
  std::vector<Footprint> enemies;
  for (int column : {-4, -3, -2, -1}) enemies.push_back(Cell(static_cast<float>(column), 4, 0.6f));
  for (int column : {0, 1, 2, 3}) enemies.push_back(Cell(static_cast<float>(column), 6, 0.6f));
  for (Footprint& e : enemies) {  // rows are widened only by the ball's radius along the track
    e.minZ += 0.2f;
    e.maxZ -= 0.2f;
  }
  return enemies;
}

TEST(FindSlide, StopsInTheFreeRowAndCrossesToTheOpening) {
  const auto enemies = Staircase();
  LaneOptions options;
  options.minX = -3.9f;
  options.maxX = 2.9f;
  EXPECT_LT(ChooseLane(2, 0, 3.8f, 2, enemies, options).clear, options.horizon) << "no lane runs clear";
  const auto slide = vok::app::FindSlide(2, 0, 8, enemies, options);
  ASSERT_TRUE(slide.found);
  EXPECT_GT(slide.z, 4.85f);
  EXPECT_LT(slide.z, 5.15f);
  EXPECT_LT(slide.x, -0.9f);
  EXPECT_EQ(slide.clear, options.horizon);
}

TEST(FindSlide, NothingWhenTheRowsLeaveNoRoomBetweenThem) {
  auto enemies = Staircase();
  for (Footprint& e : enemies) {
    e.minZ -= 0.2f;  // widened by the full margin, the rows touch
    e.maxZ += 0.2f;
  }
  LaneOptions options;
  options.minX = -3.9f;
  options.maxX = 2.9f;
  const auto slide = vok::app::FindSlide(2, 0, 8, enemies, options);
  EXPECT_FALSE(slide.found && slide.clear == options.horizon);
}

// With little lead over the camera left, the good bot's crossing keeps the ball rolling where the
// rows leave room, and slows, down to a stop, only as much as a narrow free row asks.
struct CrossingCase {
  const char* name;
  float rowGap;       // rows between the two half walls
  float slowestPace;  // the crossing's speed along the track, at least, as a share of the camera's
  float fastestPace;  // and at most
};

class FindCrossingOnAStaircase : public testing::TestWithParam<CrossingCase> {};

TEST_P(FindCrossingOnAStaircase, CrossesToTheOpeningAsFastAsTheRowsAllow) {
  const CrossingCase& c = GetParam();
  auto enemies = Staircase();
  for (Footprint& e : enemies)
    if (e.minZ > 5) {  // the second wall
      e.minZ += c.rowGap - 2;
      e.maxZ += c.rowGap - 2;
    }
  LaneOptions lanes;
  lanes.minX = -3.9f;
  lanes.maxX = 2.9f;
  vok::app::CrossingOptions options;
  options.forwardSpeed = options.cameraSpeed = 4;
  options.gap = 1.2f;  // little lead left to lose
  options.lowestGap = 0.5f;
  const auto way = vok::app::FindCrossing(2, 0, 8, enemies, lanes, options);
  ASSERT_TRUE(way.found);
  EXPECT_LT(way.x, -0.9f) << "into the second wall's opening";
  EXPECT_GE(way.forwardSpeed, c.slowestPace * options.cameraSpeed);
  EXPECT_LE(way.forwardSpeed, c.fastestPace * options.cameraSpeed);
  EXPECT_FLOAT_EQ(way.endZ + way.clear, way.startZ + lanes.horizon) << "the lane then runs clear";
  EXPECT_FLOAT_EQ(vok::app::ClearAlong(2, 0, way, options.lateralSpeed, enemies, lanes.horizon + 8),
                  lanes.horizon + 8)
      << "the way the search gives is itself clear";
}

INSTANTIATE_TEST_SUITE_P(Policy, FindCrossingOnAStaircase,
                         testing::Values(CrossingCase{"OneFreeRow", 2, 0, 0.5f},
                                         CrossingCase{"ThreeFreeRows", 4, 0.5f, 1.6f},
                                         CrossingCase{"FiveFreeRows", 6, 0.5f, 1.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindCrossing, RefusesAWayTheCameraWouldLeaveBehindWhileAnotherFits) {
  // Left, through the staircase's narrow free row, the track runs clear but the crossing must
  // slow right down; right, a quick step keeps up but meets a wall further on.
  std::vector<Footprint> enemies;
  for (int column : {-4, -3, -2, -1}) enemies.push_back(Cell(static_cast<float>(column), 4, 0.6f));
  for (int column : {0, 1}) enemies.push_back(Cell(static_cast<float>(column), 6, 0.6f));
  for (int column : {2, 3}) enemies.push_back(Cell(static_cast<float>(column), 16, 0.6f));
  for (Footprint& e : enemies) {
    e.minZ += 0.2f;
    e.maxZ -= 0.2f;
  }
  LaneOptions lanes;
  lanes.minX = -3.9f;
  lanes.maxX = 2.9f;
  vok::app::CrossingOptions options;
  options.forwardSpeed = options.cameraSpeed = 4;
  options.gap = 1.2f;      // the ball barely ahead of the camera
  options.leadWeight = 0;  // judged by the distance alone, the slow way left gets furthest
  options.lowestGap = -100;
  const auto left = vok::app::FindCrossing(1.8f, 0, 8, enemies, lanes, options);
  ASSERT_TRUE(left.found);
  ASSERT_LT(left.x, -1) << "the fixture must tempt the search with a way that falls behind";
  ASSERT_LT(left.gapAfter, 0.5f);
  options.lowestGap = 0.5f;
  const auto right = vok::app::FindCrossing(1.8f, 0, 8, enemies, lanes, options);
  ASSERT_TRUE(right.found);
  EXPECT_GT(right.x, 2.05f) << "past the second wall's right end";
  EXPECT_GE(right.gapAfter, options.lowestGap);
  // With nothing that keeps up, the furthest of the rest: better behind than hit.
  options.lowestGap = 100;
  EXPECT_LT(vok::app::FindCrossing(1.8f, 0, 8, enemies, lanes, options).x, -1);
}

TEST(StripIsFree, ATouchingFootprintClosesTheStrip) {
  const std::vector<Footprint> enemies = {{-1, 1, 4, 5}};
  EXPECT_TRUE(vok::app::StripIsFree(3.9f, -3, 3, enemies));
  EXPECT_FALSE(vok::app::StripIsFree(4.5f, -3, 3, enemies));
  EXPECT_FALSE(vok::app::StripIsFree(4.5f, 2, 0.9f, enemies)) << "either direction";
  EXPECT_TRUE(vok::app::StripIsFree(4.5f, 2, 1.1f, enemies));
}

// A block's own box: `width` across and `depth` along, centred at (x, z).
Footprint Block(float x, float z, float width = 0.9f, float depth = 0.9f) {
  return {x - width / 2, x + width / 2, z - depth / 2, z + depth / 2};
}

TEST(WouldJam, AFriendJamsOnlyAgainstAnEnemyAheadThatItOverlapsAcross) {
  struct Case {
    const char* name;
    Footprint friendBlock;
    std::vector<Footprint> enemies;
    bool jams;
  };
  const Case cases[] = {
      {"a two-cell friend half off the gap meets the wall's end",
       Block(-1, 2, 1.8f, 1.8f),
       {Block(-2, 6), Block(1, 6)},
       true},
      {"a unit friend lined up with the gap passes through", Block(0, 2), {Block(-1, 6), Block(1, 6)}, false},
      {"a friend in front of an enemy of its own column", Block(2, 2), {Block(2, 5)}, true},
      {"an enemy behind the friend is never met", Block(0, 6, 1.8f, 1.8f), {Block(0, 2)}, false},
      {"neighbouring cells only touch", Block(0, 2, 1.0f), {Block(0.95f, 6)}, false},
      {"a patrol's whole beat counts", Block(0, 2), {{-2.5f, 0.5f, 5.5f, 6.5f}}, true},
      {"no enemy at all", Block(0, 2, 1.8f, 1.8f), {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(vok::app::WouldJam(c.friendBlock, c.enemies), c.jams) << c.name;
}

TEST(WouldJam, CountedAsABlockTheJammingFriendSendsTheBallToAnotherGap) {
  // Two patrols at columns -2 and 1 leave gaps at the sides and in the middle; a two-cell friend
  // ahead of the ball, over the middle gap, would be pushed into the patrol at -2.
  const std::vector<Footprint> enemies = {Block(-2, 8, 0.9f, 2.5f), Block(1, 8, 0.9f, 2.5f)};
  const Footprint big = Block(-1, 3, 1.8f, 1.8f);
  ASSERT_TRUE(vok::app::WouldJam(big, enemies));
  auto widened = [](Footprint f, float across, float along) {
    return Footprint{f.minX - across, f.maxX + across, f.minZ - along, f.maxZ + along};
  };
  std::vector<Footprint> blocks;
  for (const Footprint& e : enemies) blocks.push_back(widened(e, 0.7f, 0.41f));
  LaneOptions options;
  options.minX = -3.9f;
  options.maxX = 2.9f;
  const float middle = ChooseLane(-0.5f, 0, 4.3f, -0.5f, blocks, options).x;
  EXPECT_GT(middle, -0.85f) << "without the friend the middle gap is the way";
  EXPECT_LT(middle, -0.15f);
  blocks.push_back(widened(big, 0.45f, 0.41f));
  const auto plan = ChooseLane(-0.5f, 0, 4.3f, -0.5f, blocks, options);
  EXPECT_TRUE(plan.x < -3.15f || plan.x > 2.15f) << plan.x;
  EXPECT_EQ(plan.clear, options.horizon);
}

// The only lane right of a column of thin enemies lies just outside their margin: from a few
// hundredths short of it that lane reads as blocked, and a crossing that ended there turned
// back across the track, again and again, while the camera left the ball behind.
TEST(ReachedLane, ACrossingBesideAWallEndsOnlyOnceTheBallIsInTheLane) {
  std::vector<Footprint> column;
  for (const float z : {1.5f, 2.5f, 3.5f, 4.5f}) {
    const Footprint b = Block(2, z, 0.2f, 0.9f);
    column.push_back({b.minX - 0.7f, b.maxX + 0.7f, b.minZ - 0.41f, b.maxZ + 0.41f});
  }
  LaneOptions lanes;
  lanes.minX = -3.15f;
  lanes.maxX = 2.85f;
  const float ballZ = 0.62f, forward = 4.32f, lookahead = 3.5f;
  ASSERT_LT(ClearDistance(2.76f, ballZ, forward, 2.85f, column, lanes), 0.1f) << "the fixture's trap";
  ASSERT_EQ(ClearDistance(2.85f, ballZ, forward, 2.85f, column, lanes), lanes.horizon);
  struct Case {
    const char* name;
    float ballX, laneX;
    bool reached;
  };
  const Case cases[] = {
      {"short of the lane beside the column", 2.76f, 2.85f, false},
      {"on the lane", 2.84f, 2.85f, true},
      {"past the lane, away from the column", 2.93f, 2.85f, true},
      {"near a lane in the open", -2.1f, -2.0f, true},
      {"still on the way", 2.5f, 2.85f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vok::app::ReachedLane(c.ballX, ballZ, forward, c.laneX, lookahead, column, lanes), c.reached)
        << c.name;
}

// Two rows of friends across the whole track, every one lined up with an enemy somewhere ahead:
// counted as walls they left no way on, and the bot crossed to and fro behind them until the
// camera left it behind. A person shoves through where the enemies leave a lane.
struct CarpetCase {
  const char* name;
  float gap;            // the ball's lead over the camera
  bool enemyBehindRow;  // an enemy wall right beyond the carpet
  bool shoves;
};

class PlanWayOnACarpetOfFriends : public testing::TestWithParam<CarpetCase> {};

TEST_P(PlanWayOnACarpetOfFriends, ShovesAFriendOnlyWhenNothingElseKeepsUp) {
  const CarpetCase& c = GetParam();
  std::vector<Footprint> enemyBlocks = {Block(0, 12.5f, 3, 0.9f)}, friends;
  for (const int column : {-4, -3, -2, 2, 3}) enemyBlocks.push_back(Block(static_cast<float>(column), 20));
  if (c.enemyBehindRow)
    for (int column = -4; column <= 3; ++column) enemyBlocks.push_back(Block(static_cast<float>(column), 4));
  for (const float z : {1.5f, 2.5f})
    for (int column = -4; column <= 3; ++column)
      friends.push_back(Block(static_cast<float>(column), z, 0.8f, 0.7f));
  std::vector<Footprint> all;
  for (const Footprint& e : enemyBlocks)
    all.push_back({e.minX - 0.7f, e.maxX + 0.7f, e.minZ - 0.41f, e.maxZ + 0.41f});
  const std::vector<Footprint> enemies = all;
  for (const Footprint& f : friends) {
    ASSERT_TRUE(vok::app::WouldJam(f, enemyBlocks)) << "every friend of the carpet jams somewhere";
    all.push_back({f.minX - 0.45f, f.maxX + 0.45f, f.minZ - 0.41f, f.maxZ + 0.41f});
  }
  LaneOptions lanes;
  lanes.minX = -3.4f;
  lanes.maxX = 2.85f;
  vok::app::CrossingOptions options;
  options.forwardSpeed = options.cameraSpeed = 4.3f;
  options.gap = c.gap;
  options.lowestGap = 0.5f;
  const auto plan = vok::app::PlanWay(0.5f, 0, 4.3f, 0.5f, {all, enemies}, lanes, options, 3.5f);
  if (c.shoves) {
    EXPECT_FALSE(plan.crossing.found);
    EXPECT_EQ(plan.lane.clear, lanes.horizon) << "through the carpet and past the enemy beyond it";
    EXPECT_TRUE(plan.lane.x < -2.2f || plan.lane.x > 2.2f) << "beside the wide enemy: " << plan.lane.x;
  } else {
    EXPECT_LT(plan.lane.clear, 3.5f) << "no shove: the friends still count as walls";
  }
}

INSTANTIATE_TEST_SUITE_P(Policy, PlanWayOnACarpetOfFriends,
                         testing::Values(CarpetCase{"CameraCloseBehind", 1.0f, false, true},
                                         CarpetCase{"AnEnemyRightBeyondAShovedFriend", 1.0f, true, false},
                                         CarpetCase{"LeadToSpareWhileTheRowsMayOpen", 6.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two rows with a narrow free row between them: the crossing to the second row's opening was
// planned from the first row's gap. A ball knocked off that line (a friend shoved it) has
// further to cross and ends further along, into the second row: judged by the planned end, the
// crossing still looked free and the bot crossed into an enemy.
TEST(RestOfCrossingIsFree, JudgesTheWayLeftFromWhereTheBallIsNow) {
  std::vector<Footprint> rows;
  for (const float x : {-2.0f, 1.0f}) rows.push_back(Block(x, 21, 0.9f, 0.7f));
  for (const float x : {-1.0f, 0.0f}) rows.push_back(Block(x, 23, 0.9f, 0.7f));
  for (Footprint& f : rows) f = {f.minX - 0.7f, f.maxX + 0.7f, f.minZ - 0.41f, f.maxZ + 0.41f};
  vok::app::Crossing way;
  way.found = true;
  way.startZ = 21.9f;
  way.x = 1.1f;
  way.forwardSpeed = 1.6f;
  way.endZ = 22.15f;  // as planned from x -0.16
  constexpr float kLateral = 8;
  struct Case {
    const char* name;
    float ballX, ballZ;
    bool free;
  };
  const Case cases[] = {
      {"on its line", -0.16f, 21.5f, true},
      {"knocked off its line", -0.9f, 21.5f, false},
      {"grazing an enemy of its own row, which it is leaving", 0.0f, 21.0f, true},
      {"past the rows", 1.1f, 24.5f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vok::app::RestOfCrossingIsFree(c.ballX, c.ballZ, way, kLateral, rows), c.free) << c.name;
}

TEST(SetFingerDownBeforeCrossing, OnlyAStrayFingerAndOnlyWhileTheStartIsAhead) {
  struct Case {
    const char* name;
    engine::Vec2 offset;  // design units from where presses land
    float toStart, forwardSpeed;
    bool setDown;
  };
  const Case cases[] = {
      {"dragged low holding a stop, start ahead", {0, 600}, 1, 4, true},
      {"dragged high speeding up, start ahead", {0, -400}, 1.5f, 7, true},
      {"far to a side", {300, 0}, 1, 4, true},
      {"near the middle", {120, 200}, 1, 4, false},
      {"strayed, but the crossing starts within two frames", {0, 600}, 0.2f, 7, false},
      {"strayed, the ball all but on the start", {0, 600}, 0, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vok::app::SetFingerDownBeforeCrossing(c.offset, c.toStart, c.forwardSpeed), c.setDown)
        << c.name;
}

TEST(DragForStep, TheSteeringRuleThenLandsOnTheWantedVelocity) {
  vok::app::DragInput in;
  in.ballVelocity = {0.5f, 0, 3};
  in.cameraVelocity = {0, 0, 3.78f};
  in.wantedVelocity = {1.5f, 3.78f};
  const engine::Vec2 drag = DragForStep(in);
  // Apply the steering's held-finger rule with that drag.
  const float vx = in.ballVelocity.x + drag.x * 0.16f - in.ballVelocity.x / 5;
  const float vz = in.ballVelocity.z + drag.y * 0.16f - in.ballVelocity.z / 5 + in.cameraVelocity.z / 4.2f;
  EXPECT_NEAR(vx, 1.5f, 1e-4f);
  EXPECT_NEAR(vz, 3.78f, 1e-4f);
}

TEST(DragForStep, NeverLongerThanTheSteeringTakes) {
  vok::app::DragInput in;
  in.wantedVelocity = {100, 0};
  const engine::Vec2 drag = DragForStep(in);
  EXPECT_NEAR(std::hypot(drag.x, drag.y), 42, 1e-3f);
  EXPECT_GT(drag.x, 0);
}

}  // namespace
