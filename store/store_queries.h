// The questions the game asks of the store catalogue: counts of entries by type, category and
// lock state, the selected entry of a type, and random or ordered picks. Every walk follows the
// catalogue order, so "the first match" is the same entry everywhere.
#pragma once

#include "store/item.h"
#include "store/store_structure.h"

namespace vok::application::store {

[[nodiscard]] int GetItemsCount(const StoreStructure& s);
[[nodiscard]] int GetItemsCount(const StoreStructure& s, Item::Type t);
[[nodiscard]] int GetItemsCount(const StoreStructure& s, Item::Type t, Item::Category c);
// `unlocked` true counts NORMAL and SELECTED entries, false counts LOCKED ones.
[[nodiscard]] int GetItemsCount(const StoreStructure& s, Item::Type t, bool unlocked);
[[nodiscard]] int GetItemsCount(const StoreStructure& s, Item::Type t, Item::Category c, bool unlocked);

// Locked entries with no special action that gems can buy now or soon: CURRENCY ones, and
// MISSION ones once `missions <= currentMissionIndex - 1`; with `currency` only those whose
// price is within `gems`. Type NONE means any type.
[[nodiscard]] int GetCurrencyItemsCount(const StoreStructure& s, Item::Type t, bool currency,
                                        int currentMissionIndex, int gems);
// Locked VIDEO entries with no special action; with `currency` only those still needing a video.
[[nodiscard]] int GetVideoItemsCount(const StoreStructure& s, Item::Type t, bool currency);

// The first entry with that type and index, or null.
[[nodiscard]] Item* GetItemByIndex(StoreStructure& s, Item::Type t, int index);
// The index of the first SELECTED entry of the type; 0 when none is selected.
[[nodiscard]] int GetCurrentIndex(const StoreStructure& s, Item::Type t);

// A pick among the entries of `type` (never the RANDOM entry): `unlocked` true picks among the
// unlocked ones, false among the LOCKED ones with no action bought with gems (CURRENCY or FLAG).
// `order` gives the smallest index of the list, else a uniform draw; 0 for an empty list.
[[nodiscard]] int GetRandomIndex(const StoreStructure& s, Item::Type type, bool unlocked, bool order);
// As above, but the locked list holds the LOCKED entries with no action of `category`.
[[nodiscard]] int GetRandomIndex(const StoreStructure& s, Item::Type type, Item::Category category,
                                 bool unlocked, bool order);
// Entries of any type in `category`: NORMAL ones form the unlocked list, which also holds the
// value 0 from the start; LOCKED ones form the locked list. A uniform draw; 0 for an empty list.
[[nodiscard]] int GetRandomIndex(const StoreStructure& s, Item::Category category, bool unlocked);

}  // namespace vok::application::store
