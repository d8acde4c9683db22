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
  // Show in two steps, for a prize that must commit together with other writes (the wheel's
  // stamp) but be presented later: Win picks, selects and reports; PresentWon presents the last
  // entry won, or runs `action` at once when none was.
  virtual bool Win(Item::Type itemType, bool currency, bool order);
  virtual void PresentWon(Action action);

 private:
  Item::Type wonType_ = Item::Type::NONE;
  int wonIndex_ = 0;
};

}  // namespace vok::application::popups
