// DisplayStoreRow and DisplayStoreSeparator: the two kinds of row of the store's lists, a row
// of up to four tiles and a section header ("CURRENCY  BALLS", 3/12).
#pragma once

#include <vector>

#include "core/entity.h"
#include "store/item.h"

namespace vok::entities {
class Text;
}

namespace vok::application::screens {

class DisplayStoreElement;

class DisplayStoreRow : public Node {
 public:
  std::vector<DisplayStoreElement*> mItem;  // the row template's tiles, left to right
  // Refreshes every shown tile.
  void OnUpdateData();
  // Hides every tile.
  void Clear();
};

class DisplayStoreSeparator : public entities::Entity {
 public:
  struct Texts {
    vok::entities::Text* name = nullptr;
    vok::entities::Text* count = nullptr;  // template: "^1/^2", unlocked of all
  };
  Texts texts;
  Item::Category category = Item::Category::NONE;
  Item::Type type = Item::Type::NONE;

  void OnUpdateData();
  void SetType(Item::Type t);
  void SetCategory(Item::Category c);
};

}  // namespace vok::application::screens
