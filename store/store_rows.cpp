// StoreRows: the row layout of the store's tabs.
#include "store/store_rows.h"

namespace vok::application::store {

// Lists of 5 and 3 balls give row 0 with four tiles, row 1 with one, row 2 as the header and row 3
// with three. A null or empty list after the first still gets its header.
DataItem BuildRows(const std::vector<StoreStructure::List*>& lists, int tab) {
  DataItem rows;
  const int perRow = tab == kSongsTab ? 1 : kItemCountPerRow;
  for (std::size_t j = 0; j < lists.size(); ++j) {
    if (j >= 1)
      rows.items.push_back(
          {RowItemType::SEPARATOR, {}, static_cast<Item::Category>(static_cast<int>(j) + 1)});
    if (!lists[j]) continue;
    int inRow = perRow;  // a list always starts a row of its own
    for (Item& item : *lists[j]) {
      // Rows are opened only when a tile needs one, so no empty tile row is ever left behind.
      if (inRow == perRow) {
        rows.items.push_back({RowItemType::NONE, {}, Item::Category::NONE});
        inRow = 0;
      }
      rows.items.back().items.push_back(&item);
      ++inRow;
    }
  }
  return rows;
}

// Header rows hold no items and cannot match, but they do count in the returned row number.
int GetSelectIndex(const DataItem& rows, int index) {
  for (std::size_t n = 0; n < rows.items.size(); ++n)
    for (const Item* item : rows.items[n].items)
      if (item->index == index) return static_cast<int>(n);
  return 0;
}

}  // namespace vok::application::store
