// The texts analytics and scripts name store entries by.
#pragma once

#include <string>
#include <string_view>

#include "store/item.h"

namespace vok::application {

// The Item::Type member name: "BALL", "PLATE", "SONG" ("NONE", "RUBY" for the others).
[[nodiscard]] std::string_view TypeName(Item::Type type);

}  // namespace vok::application
