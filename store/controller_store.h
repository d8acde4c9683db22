// ControllerStore: the store catalogue of everything the player can own and choose (balls,
// plates, songs) and the answers the game asks of it: the selected entry of each type, counts by
// category and lock state, random and ordered picks. Built once at start-up, never reloaded.
#pragma once

#include <string_view>
#include <vector>

#include "core/entity.h"
#include "core/mission_progress.h"
#include "store/item.h"
#include "store/store_structure.h"

namespace engine {
class Resources;
}

namespace vok::application::entities {

class ControllerStore : public Entity {
 public:
  // The missions' progress, for the mission-gated entries; set by the scene, may be absent.
  const MissionProgress* missions = nullptr;

  using Structure = StoreStructure;

  Structure structure;

  // Builds the catalogue: "structure.store", one song item per song of the song catalogue (the
  // remote text under the song-config key, else "structure.songs"), then every entry's saved
  // progress; reports the unlocked songs as the "song_buy" counter. Called once by the start-up.
  virtual void LoadData();
  // The same with its inputs given (tests, tools).
  void LoadData(const engine::Resources& resources, std::string_view remoteSongText);
  // Item::Reset on every entry.
  void ResetData();
  [[nodiscard]] bool IsLoaded() const { return loaded_; }

  // Empty while no catalogue is loaded.
  [[nodiscard]] std::vector<std::vector<Structure::List*>> GetTypes();
  [[nodiscard]] Item* GetItemByIndex(Item::Type t, int index);
  // Uses the current mission index and the player's gems.
  [[nodiscard]] int GetCurrencyItemsCount(Item::Type t, bool currency) const;
  [[nodiscard]] int GetItemsCount() const;
  [[nodiscard]] int GetItemsCount(Item::Type t) const;
  [[nodiscard]] int GetItemsCount(Item::Type t, Item::Category c) const;
  // 0 while no catalogue is loaded.
  [[nodiscard]] int GetItemsCount(Item::Type t, bool unlocked) const;
  [[nodiscard]] int GetItemsCount(Item::Type t, Item::Category c, bool unlocked) const;
  [[nodiscard]] int GetCurrentIndex(Item::Type t) const;
  [[nodiscard]] int GetRandomIndex(Item::Type type, bool unlocked, bool order) const;
  [[nodiscard]] int GetVideoItemsCount(Item::Type t, bool currency) const;
  [[nodiscard]] int GetRandomIndex(Item::Type type, Item::Category category, bool unlocked, bool order) const;
  [[nodiscard]] int GetRandomIndex(Item::Category category, bool unlocked) const;

 private:
  bool loaded_ = false;
};

}  // namespace vok::application::entities
