/*
 * Keeps the chosen song in step with the store: Select marks the item, then Refresh updates the
 * environment's index, which Song reads.
 */
#include "flow/store_song_selection.h"

#include "gameplay/environment.h"
#include "gameplay/environment_indexes.h"
#include "store/controller_store.h"

namespace vok::application {

void StoreSongSelection::Refresh() {
  if (c_.environment) entities::UpdateIndexes(c_.environment->index, c_.controllers.store);
}

int StoreSongSelection::Song() const {
  return c_.environment ? c_.environment->index.song : 0;
}

void StoreSongSelection::Select(int song) {
  entities::ControllerStore* store = c_.controllers.store;
  if (store)
    if (Item* item = store->GetItemByIndex(Item::Type::SONG, song))
      item->ChangeState(store->structure, Item::State::SELECTED, false);
  // Runs even when no item matched, so Song() still follows the store.
  Refresh();
}

}  // namespace vok::application
