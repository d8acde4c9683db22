// The row layout of the store's tabs: rows of up to four tiles that never mix two lists, a
// header before every list but the first, and one song a row.
#include "store/store_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vok::application::store {
namespace {

StoreStructure::List Entries(int count, int firstIndex) {
  StoreStructure::List list;
  for (int i = 0; i < count; ++i) {
    Item item;
    item.index = firstIndex + i;
    list.push_back(item);
  }
  return list;
}

// One letter a row: "H" for a header, else the row's tile count.
std::string Shape(const DataItem& rows) {
  std::string shape;
  for (const RowItem& row : rows.items)
    shape += row.type == RowItemType::SEPARATOR ? "H" : std::to_string(row.items.size());
  return shape;
}

TEST(StoreRows, ListsFillRowsOfFourWithAHeaderBeforeEveryListButTheFirst) {
  struct Case {
    std::vector<int> lists;
    int tab;
    const char* shape;
  };
  const Case cases[] = {
      {{0}, 0, ""},
      {{1}, 0, "1"},
      {{4}, 0, "4"},
      {{5}, 0, "41"},
      {{6}, 0, "42"},
      {{4, 6, 0, 1, 5}, 0, "4H42HH1H41"},  // the balls tab: social, currency, flag, video, mission
      {{6}, 1, "42"},                      // plates: one list, no header
      {{6}, 2, "111111"},                  // songs: one a row
      {{0}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<StoreStructure::List> lists;
    for (std::size_t j = 0; j < c.lists.size(); ++j)
      lists.push_back(Entries(c.lists[j], 100 * static_cast<int>(j)));
    std::vector<StoreStructure::List*> pointers;
    for (auto& list : lists) pointers.push_back(&list);
    const DataItem rows = BuildRows(pointers, c.tab);
    EXPECT_EQ(Shape(rows), c.shape) << "tab " << c.tab << ", " << c.lists.size() << " lists";
  }
}

TEST(StoreRows, HeadersNameTheCategoryOfTheListTheyIntroduceAndRowsKeepCatalogueOrder) {
  std::vector<StoreStructure::List> lists{Entries(1, 0), Entries(5, 100), Entries(2, 200)};
  const DataItem rows = BuildRows({&lists[0], &lists[1], nullptr, &lists[2]}, 0);
  ASSERT_EQ(Shape(rows), "1H41HH2");
  EXPECT_EQ(rows.items[1].catagory, Item::Category::CURRENCY);
  EXPECT_EQ(rows.items[4].catagory, Item::Category::FLAG);  // a missing list still has its header
  EXPECT_EQ(rows.items[5].catagory, Item::Category::VIDEO);
  EXPECT_EQ(rows.items[3].items[0]->index, 104);
  EXPECT_EQ(rows.items[6].items[1], &lists[2][1]) << "rows point at the catalogue's own entries";
}

TEST(StoreRows, TheSelectedEntrysRowIsTheFirstHoldingItsIndexElseZero) {
  std::vector<StoreStructure::List> lists{Entries(2, 10), Entries(6, 20)};
  const DataItem rows = BuildRows({&lists[0], &lists[1]}, 0);  // "2H42"
  EXPECT_EQ(GetSelectIndex(rows, 11), 0);
  EXPECT_EQ(GetSelectIndex(rows, 20), 2);
  EXPECT_EQ(GetSelectIndex(rows, 25), 3);
  EXPECT_EQ(GetSelectIndex(rows, 99), 0);
}

}  // namespace
}  // namespace vok::application::store
