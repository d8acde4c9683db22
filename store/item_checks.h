// What makes a catalogue entry unfit to offer: the store shows such an entry as well as it can
// but never lets a click on it unlock anything.
#pragma once

#include <string_view>

#include "store/item.h"

namespace vok::application::store {

// Empty for a sound entry; otherwise what is wrong ("an unknown category 9", ...), for the log.
// Entries in state NONE (no offer) and unlocked entries are always sound: nothing unlocks them.
[[nodiscard]] std::string_view EntryProblem(const Item& item);

}  // namespace vok::application::store
