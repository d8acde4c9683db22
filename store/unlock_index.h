// UnlockIndex: presents an entry the caller names at the moment it becomes the player's: every
// unlock in the store (gems, videos, a social visit, missions) ends here.
#pragma once

#include "store/unlock_popup.h"

namespace vok::application::popups {

// Contract (see UnlockPopup for the completion and a Show while shown):
// - Called by the store's tiles after the entry was paid for, watched for or visited.
// - Show selects the entry at once (which unselects the type's previous one and flushes the
//   storage), then presents it. An entry that does not exist changes nothing; the popup still
//   shows (an empty card) and its completion still runs once on close.
class UnlockIndex : public UnlockPopup {
 public:
  virtual void Show(int itemIndex, Item::Type itemType, Action action);
};

}  // namespace vok::application::popups
