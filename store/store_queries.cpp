// Counts and picks over the store catalogue. Draws use the game's one random source.
#include "store/store_queries.h"

#include <algorithm>
#include <vector>

#include "core/math.h"

namespace vok::application::store {

namespace {

using State = Item::State;

// The walk goes through ForEach, which sees only the lists GetCategories hands out, so no count
// here includes the plates' social list.
template <class Predicate>
int Count(const StoreStructure& s, Predicate matches) {
  int count = 0;
  s.ForEach([&](const Item& item) {
    if (matches(item)) ++count;
  });
  return count;
}

// Treats NONE as a wildcard, for the currency and video counts. The GetItemsCount overloads
// compare the type exactly, so NONE there matches only entries whose own type is NONE.
bool MatchesType(const Item& item, Item::Type t) {
  return t == Item::Type::NONE || item.type == t;
}

// Works on entry indexes, not on positions in the list: with {7, 3, 5} and `order` the result is
// 3, and a draw picks a position from 0 to 2 and returns the index stored there. The empty check
// must come first, as both other branches read an element. A result of 0 can also be a real
// entry's index.
int Pick(const std::vector<int>& candidates, bool order) {
  if (candidates.empty()) return 0;
  if (order) return *std::min_element(candidates.begin(), candidates.end());
  return candidates[static_cast<std::size_t>(Math::Random(0, static_cast<int>(candidates.size()) - 1))];
}

// Collects the candidates for both type-based picks. `lockedMatches` is asked only about locked
// entries, so with `unlocked` true the caller's category rule has no effect and unlocked entries
// of the type qualify whatever their category.
template <class LockedRule>
int PickOfType(const StoreStructure& s, Item::Type type, bool unlocked, bool order,
               LockedRule lockedMatches) {
  std::vector<int> candidates;
  s.ForEach([&](const Item& item) {
    if (item.type != type || item.action == Item::Action::RANDOM) return;
    // The conditional binds looser than &&, so the whole chain after the colon is the locked
    // branch. Only that branch demands the action NONE; an unlocked entry with another action,
    // RANDOM aside, stays in.
    const bool wanted =
        unlocked ? item.IsUnlocked()
                 : item.state == State::LOCKED && item.action == Item::Action::NONE && lockedMatches(item);
    if (wanted) candidates.push_back(item.index);
  });
  return Pick(candidates, order);
}

}  // namespace

int GetItemsCount(const StoreStructure& s) {
  return Count(s, [](const Item&) { return true; });
}

int GetItemsCount(const StoreStructure& s, Item::Type t) {
  return Count(s, [&](const Item& item) { return item.type == t; });
}

int GetItemsCount(const StoreStructure& s, Item::Type t, Item::Category c) {
  return Count(s, [&](const Item& item) { return item.type == t && item.category == c; });
}

int GetItemsCount(const StoreStructure& s, Item::Type t, bool unlocked) {
  return Count(s, [&](const Item& item) {
    return item.type == t && (unlocked ? item.IsUnlocked() : item.state == State::LOCKED);
  });
}

int GetItemsCount(const StoreStructure& s, Item::Type t, Item::Category c, bool unlocked) {
  return Count(s, [&](const Item& item) {
    return item.type == t && item.category == c &&
           (unlocked ? item.IsUnlocked() : item.state == State::LOCKED);
  });
}

// `currency` adds the price test to mission entries too, not just to CURRENCY ones, and a price
// equal to `gems` passes.
int GetCurrencyItemsCount(const StoreStructure& s, Item::Type t, bool currency, int currentMissionIndex,
                          int gems) {
  return Count(s, [&](const Item& item) {
    if (!MatchesType(item, t) || item.action != Item::Action::NONE || item.state != State::LOCKED)
      return false;
    // With currentMissionIndex 5, a mission entry with missions 4 counts and one with missions 5
    // does not yet.
    const bool buyable =
        item.category == Item::Category::CURRENCY ||
        (item.category == Item::Category::MISSION && item.missions <= currentMissionIndex - 1);
    return buyable && (!currency || item.price <= gems);
  });
}

int GetVideoItemsCount(const StoreStructure& s, Item::Type t, bool currency) {
  return Count(s, [&](const Item& item) {
    return MatchesType(item, t) && item.action == Item::Action::NONE && item.state == State::LOCKED &&
           item.category == Item::Category::VIDEO && (!currency || item.video > 0);
  });
}

// ForEach cannot stop early, so the `!found` test is what keeps the first match from being
// replaced by a later one. The pointer leads into the catalogue's own vector and lasts only while
// that list is not resized or replaced.
Item* GetItemByIndex(StoreStructure& s, Item::Type t, int index) {
  Item* found = nullptr;
  s.ForEach([&](Item& item) {
    if (!found && item.type == t && item.index == index) found = &item;
  });
  return found;
}

int GetCurrentIndex(const StoreStructure& s, Item::Type t) {
  const Item* found = nullptr;
  s.ForEach([&](const Item& item) {
    if (!found && item.type == t && item.state == State::SELECTED) found = &item;
  });
  return found ? found->index : 0;
}

int GetRandomIndex(const StoreStructure& s, Item::Type type, bool unlocked, bool order) {
  return PickOfType(s, type, unlocked, order, [](const Item& item) {
    return item.category == Item::Category::CURRENCY || item.category == Item::Category::FLAG;
  });
}

int GetRandomIndex(const StoreStructure& s, Item::Type type, Item::Category category, bool unlocked,
                   bool order) {
  return PickOfType(s, type, unlocked, order, [&](const Item& item) { return item.category == category; });
}

// Both lists are filled whatever `unlocked` says, and one is drawn from. With NORMAL entries 4 and
// 9 the draw is from {0, 4, 9}; a SELECTED entry lands in neither list. Types are not told apart,
// so the caller gets an index without knowing whose it is.
int GetRandomIndex(const StoreStructure& s, Item::Category category, bool unlocked) {
  std::vector<int> unlockedList{0};
  std::vector<int> lockedList;
  s.ForEach([&](const Item& item) {
    if (item.category != category) return;
    if (item.state == State::NORMAL) unlockedList.push_back(item.index);
    if (item.state == State::LOCKED) lockedList.push_back(item.index);
  });
  return Pick(unlocked ? unlockedList : lockedList, false);
}

}  // namespace vok::application::store
