// UnlockIndex: select the named entry, then present it.
#include "store/unlock_index.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/text_node.h"
#include "songs/controller_songs.h"
#include "store/controller_store.h"

namespace vok::application::popups {

// The selection below goes by the arguments, not by the fields, so the named entry is selected
// even while the popup keeps showing another one.
void UnlockIndex::Show(int itemIndex, Item::Type itemType, Action action) {
  if (!states.create) {  // a popup already up keeps presenting its own entry
    index = itemIndex;
    type = itemType;
  }
  entities::ControllerStore* store = controller ? controller->controllers.store : nullptr;
  // A missing store and an unknown entry both end in the warning, and the popup is still
  // presented.
  Item* item = store ? store->GetItemByIndex(itemType, itemIndex) : nullptr;
  if (item)
    item->ChangeState(controller, Item::State::SELECTED, false);
  else
    spdlog::warn("UnlockIndex: no entry {}.{}; nothing selected", static_cast<int>(itemType), itemIndex);
  if (songTitle && itemType == Item::Type::SONG && controller && controller->controllers.songs)
    songTitle->SetText(controller->controllers.songs->GetLevel(itemIndex).title);
  // Must stay last: presenting draws from `index`, `type` and the song title set above.
  Present(std::move(action));
}

}  // namespace vok::application::popups
