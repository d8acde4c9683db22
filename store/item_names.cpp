// Item type names as analytics sends them.
#include "store/item_names.h"

namespace vok::application {

std::string_view TypeName(Item::Type type) {
  switch (type) {
    case Item::Type::BALL:
      return "BALL";
    case Item::Type::PLATE:
      return "PLATE";
    case Item::Type::SONG:
      return "SONG";
    case Item::Type::RUBY:
      return "RUBY";
    default:
      return "NONE";
  }
}

}  // namespace vok::application
