// The store's row views: tiles of a row and the section headers.
#include "screens/display_store_row.h"

#include <string>

#include "core/controller.h"
#include "core/text_node.h"
#include "screens/display_store_element.h"
#include "store/controller_store.h"

namespace vok::application::screens {

namespace {

// "CURRENCY  " and the type's member name with an S: "CURRENCY  BALLS".
std::string HeaderName(Item::Category category, Item::Type type) {
  // Both tables are indexed by the enums' integer values, with 0 left empty, so reordering
  // Category or Type means reordering these words too.
  static constexpr const char* kWords[] = {"", "SOCIAL  ", "CURRENCY  ", "FLAG  ", "VIDEO  ", "CHALLENGE  "};
  static constexpr const char* kTypes[] = {"", "BALLS", "PLATES", "SONGS", "RUBYS"};
  const int c = static_cast<int>(category), t = static_cast<int>(type);
  if (c < 1 || c > 5) return {};
  // Category 2 with type 1 gives "CURRENCY  BALLS". A type outside 1 to 4 leaves the category word
  // alone, while a category outside 1 to 5 gives an empty header.
  return std::string(kWords[c]) + (t >= 1 && t <= 4 ? kTypes[t] : "");
}

}  // namespace

void DisplayStoreRow::OnUpdateData() {
  for (DisplayStoreElement* tile : mItem)
    if (tile && tile->states.create) tile->OnUpdateData();
}

void DisplayStoreRow::Clear() {
  for (DisplayStoreElement* tile : mItem)
    if (tile) tile->Destroy(false);
}

void DisplayStoreSeparator::OnUpdateData() {
  if (texts.name) texts.name->SetText(HeaderName(category, type));
  const entities::ControllerStore* store = controller ? controller->controllers.store : nullptr;
  if (texts.count && store)
    texts.count->SetData({store->GetItemsCount(type, category, true), store->GetItemsCount(type, category)});
}

// Each setter redraws at once, so between SetType and SetCategory the header briefly combines the
// new type with the old category.
void DisplayStoreSeparator::SetType(Item::Type t) {
  type = t;
  OnUpdateData();
}

void DisplayStoreSeparator::SetCategory(Item::Category c) {
  category = c;
  OnUpdateData();
}

}  // namespace vok::application::screens
