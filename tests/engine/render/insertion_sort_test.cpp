// The renderer's scratch-free stable sort: canvases and cameras of equal order must keep the
// order they were gathered in (later siblings draw on top), whatever the input looks like.
#include "engine/render/insertion_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace engine {
namespace {

// (order, gathered position): the second tells whether ties kept their order.
using Item = std::pair<int, int>;

std::vector<Item> Numbered(const std::vector<int>& orders) {
  std::vector<Item> items;
  for (size_t i = 0; i < orders.size(); ++i) items.emplace_back(orders[i], static_cast<int>(i));
  return items;
}

struct SortCase {
  const char* name;
  std::vector<int> orders;
};

void PrintTo(const SortCase& c, std::ostream* out) {
  *out << c.name;
}

class StableInsertionSortCase : public testing::TestWithParam<SortCase> {};

TEST_P(StableInsertionSortCase, OrdersByKeyAndKeepsTiesInGatherOrder) {
  std::vector<Item> items = Numbered(GetParam().orders);
  std::vector<Item> expected = items;
  const auto byOrder = [](const Item& a, const Item& b) { return a.first < b.first; };
  std::stable_sort(expected.begin(), expected.end(), byOrder);
  StableInsertionSort(items.begin(), items.end(), byOrder);
  EXPECT_EQ(items, expected);
}

INSTANTIATE_TEST_SUITE_P(Renderer, StableInsertionSortCase,
                         testing::Values(SortCase{"Empty", {}}, SortCase{"One", {7}},
                                         SortCase{"AlreadySorted", {0, 1, 2, 3}},
                                         SortCase{"Reversed", {3, 2, 1, 0}},
                                         SortCase{"AllEqual", {5, 5, 5, 5}},
                                         SortCase{"TiesInterleaved", {1, 0, 1, 0, 2, 1, 0}},
                                         SortCase{"NegativeOrders", {0, -10, 10, -10, 0}}),
                         [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
