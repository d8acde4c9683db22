// Where a run's points come from: rows passed and friend blocks pushed.
#include <gtest/gtest.h>

#include <limits>

#include "gameplay/character_points.h"

namespace {

using vok::application::entities::RunPoints;

// The calls build on each other: 3.2 pays three rows, and 4.0 then pays only the fourth. Rolling
// back to 1.0 neither pays nor lowers the mark.
TEST(RunPoints, EachRowPaysOnceHoweverTheBallWandersBackAndForth) {
  RunPoints points;
  EXPECT_EQ(points.OnBallZ(-0.5f), 0) << "behind the start line";
  EXPECT_EQ(points.OnBallZ(0.9f), 0);
  EXPECT_EQ(points.OnBallZ(3.2f), 3);
  EXPECT_EQ(points.OnBallZ(1.0f), 0) << "rolled back";
  EXPECT_EQ(points.OnBallZ(3.9f), 0) << "rows already paid";
  EXPECT_EQ(points.OnBallZ(4.0f), 1);
  points.Reset();
  EXPECT_EQ(points.OnBallZ(2.5f), 2) << "a new attempt pays from the start";
}

// 7 / 2 is 3.5, so three whole rows are paid at 5 points each, 15 in all.
TEST(RunPoints, RowLengthAndValueComeFromTheScene) {
  RunPoints points;
  points.rowLength = 2;
  points.rowPoints = 5;
  EXPECT_EQ(points.OnBallZ(7), 15);
}

// What counts is the address together with the place: `a` pays again only once it stands at z =
// 40.
TEST(RunPoints, FriendPaysOncePerPlacement) {
  RunPoints points;
  int a = 0, b = 0;  // stand-ins for two pooled blocks
  EXPECT_EQ(points.OnFriendTouched(&a, {1, 0, 5}), 3);
  EXPECT_EQ(points.OnFriendTouched(&a, {1, 0, 5}), 0) << "the same block pushed again";
  EXPECT_EQ(points.OnFriendTouched(&b, {2, 0, 5}), 3);
  EXPECT_EQ(points.OnFriendTouched(&a, {0, 0, 40}), 3) << "the clone reused further on";
  points.Reset();
  EXPECT_EQ(points.OnFriendTouched(&b, {2, 0, 5}), 3) << "a new attempt";
}

// The last line shows that the bad values left the mark alone: 2 still pays both rows.
TEST(RunPoints, NonNumericPositionPaysNothing) {
  RunPoints points;
  EXPECT_EQ(points.OnBallZ(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(points.OnBallZ(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(points.OnBallZ(2), 2);
}

}  // namespace
