// UniqueRandom: each number once per round, one fewer than the bound, reshuffled rounds.
#include "gameplay/unique_random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/math.h"

namespace {

using vok::application::misc::UniqueRandom;

TEST(UniqueRandom, FourDecorationsGiveOnlyZeroOneAndTwo) {
  vok::Math::Seed(3);
  UniqueRandom random(0, 4 - 1);
  for (int round = 0; round < 20; ++round) {
    std::multiset<int> seen;
    for (int i = 0; i < 3; ++i) seen.insert(random.GetNext());
    EXPECT_EQ(seen, (std::multiset<int>{0, 1, 2})) << "round " << round;
  }
}

TEST(UniqueRandom, StartsAtMinAndRoundsAreShuffledAnew) {
  vok::Math::Seed(11);
  UniqueRandom random(5, 6);
  std::set<std::vector<int>> orders;
  for (int round = 0; round < 30; ++round) {
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) order.push_back(random.GetNext());
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{5, 6, 7, 8, 9, 10}));
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1u);
}

TEST(UniqueRandom, EmptySequenceKeepsAnsweringMin) {
  UniqueRandom one(0, 0);  // a group of one pool: nothing to draw from
  EXPECT_TRUE(one.empty());
  EXPECT_EQ(one.GetNext(), 0);
  EXPECT_EQ(one.GetNext(), 0);
}

}  // namespace
