// Building the store catalogue: the "structure.store" resource for balls and plates, and one
// song item per entry of the song catalogue.
#pragma once

#include "songs/song_catalogue.h"
#include "store/store_structure.h"

namespace engine {
class Resources;
}

namespace vok::application::store {

// The resource "Json/structure.store"; an empty catalogue (logged) when it is missing or not a
// JSON object, so the store still offers the songs.
[[nodiscard]] StoreStructure ReadStoreStructure(const engine::Resources& resources);

// One SONG item per entry, in catalogue order: index = position, price = Value, name = Name;
// "CURRENCY" and "VIDEO" make it LOCKED in that category (VIDEO also sets video = Value); any
// other unlock type leaves category and state NONE. The first song is always SELECTED.
[[nodiscard]] StoreStructure::List BuildSongItems(const SongList& songs);

}  // namespace vok::application::store
