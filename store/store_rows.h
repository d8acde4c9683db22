// StoreRows: how the store screen lays a tab's catalogue lists out as rows: tile rows of up to
// four entries, a header before every list but the first, and one song a row on the songs tab.
#pragma once

#include <cstdint>
#include <vector>

#include "store/item.h"
#include "store/store_structure.h"

namespace vok::application::store {

enum class RowItemType : std::int32_t { NONE = 0, SEPARATOR = 1 };

// One row of a tab: tiles (`items`, in catalogue order) or a header naming `catagory`.
struct RowItem {
  RowItemType type = RowItemType::NONE;
  std::vector<Item*> items;  // not owned: entries of the loaded catalogue, which never moves them
  Item::Category catagory = Item::Category::NONE;
};

struct DataItem {
  std::vector<RowItem> items;
};

inline constexpr int kItemCountPerRow = 4;
inline constexpr int kSongsTab = 2;

// The rows of tab `tab` (0 balls, 1 plates, 2 songs) from its lists in category order. List j
// (from 0) gets a header of category j + 1 when j >= 1; a list never shares a row with another.
[[nodiscard]] DataItem BuildRows(const std::vector<StoreStructure::List*>& lists, int tab);

// The first row holding an entry whose index is `index`; 0 when none does.
[[nodiscard]] int GetSelectIndex(const DataItem& rows, int index);

}  // namespace vok::application::store
