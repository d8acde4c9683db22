// Entry checks: the enumerations hold whatever number the file gave, so they are range-checked
// here before any rule reads them.
#include "store/item_checks.h"

namespace vok::application::store {

std::string_view EntryProblem(const Item& item) {
  if (item.state != Item::State::LOCKED) return {};
  const int category = static_cast<int>(item.category);
  const int action = static_cast<int>(item.action);
  if (category < static_cast<int>(Item::Category::SOCIAL) ||
      category > static_cast<int>(Item::Category::MISSION))
    return "an unknown category";
  if (action < static_cast<int>(Item::Action::NONE) || action > static_cast<int>(Item::Action::YOUTUBE))
    return "an unknown action";
  if (item.category == Item::Category::SOCIAL && action < static_cast<int>(Item::Action::FACEBOOK))
    return "a social entry without a page";
  if (item.price < 0) return "a negative price";
  if (item.video < 0 || item.missions < 0) return "a negative video or mission count";
  return {};
}

}  // namespace vok::application::store
