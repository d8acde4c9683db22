// ControllerStore: loading and the thin layer over the catalogue queries.
#include "store/controller_store.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "platform/track_counter.h"
#include "store/store_catalogue.h"
#include "store/store_queries.h"

namespace vok::application::entities {

// Gathers the two inputs, the scene's resources and the remote song text, and hands them to the
// overload below, which does the building.
void ControllerStore::LoadData() {
  const engine::Resources* resources =
      gameObject().scene() ? gameObject().scene()->context().resources : nullptr;
  // Returning here leaves loaded_ false, so GetTypes stays empty and the counts by lock state stay
  // 0.
  if (!resources) {
    spdlog::error("ControllerStore: no content resources; the store stays empty");
    return;
  }
  const std::string remote = platform::Remote::Parameters::GetString(Settings::GetSongConfig(), "");
  LoadData(*resources, remote);
}

// The order matters. The structure is assigned whole, so the song list must be filled after it or
// it would be overwritten. Saved progress is restored once both are in place. The counter comes
// last because GetItemsCount returns 0 until loaded_ is set and would otherwise count states not
// yet restored.
void ControllerStore::LoadData(const engine::Resources& resources, std::string_view remoteSongText) {
  structure = store::ReadStoreStructure(resources);
  structure.songs.currency = store::BuildSongItems(ReadSongCatalogue(remoteSongText, resources));
  loaded_ = true;
  ResetData();
  platform::TrackCounter::UpdateCounter(platform::TrackCounter::CountType::song_buy,
                                        GetItemsCount(Item::Type::SONG, true));
}

// Each entry reads its own stored keys, and one without a stored state keeps its catalogue values.
// With the cheat switch on, the entries in these lists all become NORMAL.
void ControllerStore::ResetData() {
  // Every list, the plates' hidden social list included, as a reset of the whole file would.
  for (auto* list : {&structure.balls.social, &structure.balls.currency, &structure.balls.flag,
                     &structure.balls.video, &structure.balls.mission, &structure.plates.social,
                     &structure.plates.currency, &structure.songs.currency})
    for (Item& item : *list) item.Reset();
}

std::vector<std::vector<ControllerStore::Structure::List*>> ControllerStore::GetTypes() {
  if (!loaded_) return {};
  return structure.GetTypes();
}

// Has no loaded_ test: before loading, the query runs on the default structure.
Item* ControllerStore::GetItemByIndex(Item::Type t, int index) {
  return store::GetItemByIndex(structure, t, index);
}

int ControllerStore::GetCurrencyItemsCount(Item::Type t, bool currency) const {
  // The entity's own controller comes first, then the global instance; with neither, the gems
  // count as 0.
  const Controller* owner = controller ? controller : Controller::Instance;
  // Without missions (a scene built without them) no MISSION entry counts.
  const int missionIndex = missions ? missions->GetCurrentMissionIndex() : 0;
  const int gems = owner ? owner->GetCurrency() : 0;
  return store::GetCurrencyItemsCount(structure, t, currency, missionIndex, gems);
}

int ControllerStore::GetItemsCount() const {
  return store::GetItemsCount(structure);
}
int ControllerStore::GetItemsCount(Item::Type t) const {
  return store::GetItemsCount(structure, t);
}
int ControllerStore::GetItemsCount(Item::Type t, Item::Category c) const {
  return store::GetItemsCount(structure, t, c);
}
// Category is a scoped enum and does not convert to bool, so this overload cannot be picked by
// mistake for the category one.
int ControllerStore::GetItemsCount(Item::Type t, bool unlocked) const {
  return loaded_ ? store::GetItemsCount(structure, t, unlocked) : 0;
}
int ControllerStore::GetItemsCount(Item::Type t, Item::Category c, bool unlocked) const {
  return loaded_ ? store::GetItemsCount(structure, t, c, unlocked) : 0;
}
int ControllerStore::GetCurrentIndex(Item::Type t) const {
  return store::GetCurrentIndex(structure, t);
}
// The picks and the current index go straight to the queries without testing loaded_, unlike the
// counts by lock state.
int ControllerStore::GetRandomIndex(Item::Type type, bool unlocked, bool order) const {
  return store::GetRandomIndex(structure, type, unlocked, order);
}
int ControllerStore::GetVideoItemsCount(Item::Type t, bool currency) const {
  return store::GetVideoItemsCount(structure, t, currency);
}
int ControllerStore::GetRandomIndex(Item::Type type, Item::Category category, bool unlocked,
                                    bool order) const {
  return store::GetRandomIndex(structure, type, category, unlocked, order);
}
int ControllerStore::GetRandomIndex(Item::Category category, bool unlocked) const {
  return store::GetRandomIndex(structure, category, unlocked);
}

}  // namespace vok::application::entities
