// Store catalogue loading. A broken catalogue file must not stop the game: it is logged and the
// store carries on with what it has.
#include "store/store_catalogue.h"

#include "engine/io/json_resource.h"

namespace vok::application::store {

namespace {
constexpr std::string_view kStructureResource = "Json/structure.store";
}

StoreStructure ReadStoreStructure(const engine::Resources& resources) {
  return engine::ReadRecordResource<StoreStructure>(resources, kStructureResource,
                                                    "the store offers only songs");
}

StoreStructure::List BuildSongItems(const SongList& songs) {
  StoreStructure::List items;
  items.reserve(songs.data.size());
  for (std::size_t i = 0; i < songs.data.size(); ++i) {
    const SongInfo& song = songs.data[i];
    Item item;
    item.index = static_cast<int>(i);
    item.type = Item::Type::SONG;
    item.category = Item::Category::NONE;
    item.price = song.Value;
    item.name = song.Name;
    item.state = Item::State::NONE;
    if (song.UnlockType == "CURRENCY") {
      item.category = Item::Category::CURRENCY;
      item.state = Item::State::LOCKED;
    } else if (song.UnlockType == "VIDEO") {
      item.category = Item::Category::VIDEO;
      item.video = song.Value;
      item.state = Item::State::LOCKED;
    }
    if (i == 0) item.state = Item::State::SELECTED;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace vok::application::store
