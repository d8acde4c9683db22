// UnlockRandom: pick a locked gem-priced entry, select and report it, then present it.
#include "store/unlock_random.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/controller.h"
#include "platform/tracker.h"
#include "store/controller_store.h"
#include "store/item_names.h"

namespace vok::application::popups {

// When nothing was won, `action` has already run by the time this returns false.
bool UnlockRandom::Show(Item::Type itemType, Action action, bool currency, bool order) {
  const bool won = Win(itemType, currency, order);
  PresentWon(std::move(action));
  return won;
}

bool UnlockRandom::Win(Item::Type itemType, bool currency, bool order) {
  // Cleared first, so that a failed attempt cannot leave an earlier prize for PresentWon to show.
  // `wonIndex_` needs no reset, as it is read only when `wonType_` is set.
  wonType_ = Item::Type::NONE;
  entities::ControllerStore* store = controller ? controller->controllers.store : nullptr;
  const int pick = store ? store->GetRandomIndex(itemType, false, order) : 0;
  Item* item = store ? store->GetItemByIndex(itemType, pick) : nullptr;
  if (!item) {
    spdlog::info("UnlockRandom: no locked gem-priced entry of type {} is left; nothing won",
                 static_cast<int>(itemType));
    return false;
  }
  wonType_ = itemType;
  wonIndex_ = pick;
  item->ChangeState(controller, Item::State::SELECTED, false);
  platform::Tracker::ItemEvents::ItemBuy(platform::Tracker::ItemEvent::spin, item->name, TypeName(item->type),
                                         item->index, -1);
  return true;
}

// Presents a win once: a second call without a new Win in between just runs its `action`.
void UnlockRandom::PresentWon(Action action) {
  if (wonType_ == Item::Type::NONE) {
    if (action) action();
    return;
  }
  if (!states.create) {  // a popup already up keeps presenting its own entry
    type = wonType_;
    index = wonIndex_;
  }
  // Cleared before Present because Present may run `action` at once, and a PresentWon called from
  // there must not find the same prize again.
  wonType_ = Item::Type::NONE;
  Present(std::move(action));
}

}  // namespace vok::application::popups
