// The plate's grid arithmetic: pools, columns, finish line and progress marks.
#include "gameplay/plate_layout.h"

#include <gtest/gtest.h>

namespace {

using vok::application::level::LineNode;
using namespace vok::application::generators;

LineNode Node(int group, int decoration, float x = 0) {
  LineNode n;
  n.decorationGroupIndex = group;
  n.decorationIndex = decoration;
  n.x = x;
  return n;
}

TEST(PlateLayout, GroupsAboveOneAndShapesDrawFromGroupTwo) {
  const struct { int group, expected; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {-1, 2}};
  for (const auto& c : cases) EXPECT_EQ(DecorationGroupOf(Node(c.group, 0)), c.expected) << c.group;
}

TEST(PlateLayout, RandomDecorationIsClampedToTheGroupsPools) {
  const struct {
    int decoration, random, pools, expected;
  } cases[] = {
      {3, 7, 4, 3},    // the node's own decoration wins, even past the pools (the plate logs it)
      {-1, 2, 4, 2},   // random inside the group
      {-1, 7, 4, 3},   // random past the group's pools
      {-1, -2, 4, 0},  // never negative
      {-1, 5, 0, 0},   // an empty group still gives a valid index
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecorationPoolIndex(Node(0, c.decoration), c.random, c.pools), c.expected)
        << c.decoration << " " << c.random << " " << c.pools;
}

TEST(PlateLayout, ColumnsSpanTheFloorFromItsLeftEdge) {
  EXPECT_FLOAT_EQ(ColumnX(Node(0, 0, 0), 1, 8), -4);
  EXPECT_FLOAT_EQ(ColumnX(Node(0, 0, 7), 1, 8), 3);
  EXPECT_FLOAT_EQ(ColumnX(Node(0, 0, 2), 0.5f, 4), -1);  // a 4-wide floor of 8 cells
}

TEST(PlateLayout, FinishAndProgressMarksFollowTheLevelHeight) {
  // A composed level of 30 text lines with unit cells.
  EXPECT_FLOAT_EQ(FinishZ(1, 30), 32);
  EXPECT_FLOAT_EQ(ProgressMarkZ(1, 30, 0.5f), 7 + 23 * 0.5f);
  EXPECT_FLOAT_EQ(ProgressMarkZ(1, 30, 0.75f), 7 + 23 * 0.75f);
  EXPECT_FLOAT_EQ(FinishZ(0.5f, 30), 16);
  EXPECT_EQ(LevelLength(0.75f, 41), 30);  // cut, not rounded
}

}  // namespace
