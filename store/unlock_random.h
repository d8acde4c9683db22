// UnlockRandom: chooses a locked gem-priced ball or plate itself, makes it the player's and
// presents it: the lucky wheel's item prize.
#pragma once

#include "store/unlock_popup.h"

namespace vok::application::popups {

// Contract (see UnlockPopup for the completion and a Show while shown):
// - Called by the lucky wheel with (BALL or PLATE, its completion, false, false).
// - Picks among the type's LOCKED entries with no action priced in gems (CURRENCY or FLAG;
//   never the random entry): the smallest index with `order`, else uniformly. The pick is
//   selected and reported as an "item_buy" of reason "spin" with price -1.
// - No candidate: nothing is selected, counted or presented, and `action` runs at once, so the
//   wheel can carry on. Returns whether an entry was won.
class UnlockRandom : public UnlockPopup {
 public:
  UnlockRandom() {
    fadeBall = true;
    growSong = false;
  }
  virtual bool Show(Item::Type itemType, Action action, bool currency, bool order);
};

}  // namespace vok::application::popups
