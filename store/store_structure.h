// StoreStructure: the store catalogue as the "structure.store" text holds it: balls, plates and
// songs, each split into lists by unlock category, walked always in the same catalogue order.
#pragma once

#include <tuple>
#include <vector>

#include "engine/io/json.h"
#include "store/item.h"

namespace vok::application {

struct StoreStructure {
  using List = std::vector<Item>;

  struct Balls {
    List social, currency, flag, video, mission;
    // [social, currency, flag, video, mission]: a list's position is its category number - 1.
    [[nodiscard]] std::vector<List*> GetCategories() { return {&social, &currency, &flag, &video, &mission}; }
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Balls, social), ENGINE_JSON_FIELD(Balls, currency),
                             ENGINE_JSON_FIELD(Balls, flag), ENGINE_JSON_FIELD(Balls, video),
                             ENGINE_JSON_FIELD(Balls, mission));
    }
  };
  struct Plates {
    List social, currency;
    // Only [currency]: the plates' social list is read but no operation sees it.
    [[nodiscard]] std::vector<List*> GetCategories() { return {&currency}; }
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Plates, social), ENGINE_JSON_FIELD(Plates, currency));
    }
  };
  struct Songs {
    List currency;  // replaced at load by one item per song of the song catalogue
    [[nodiscard]] std::vector<List*> GetCategories() { return {&currency}; }
    static constexpr auto Fields() { return std::make_tuple(ENGINE_JSON_FIELD(Songs, currency)); }
  };

  Balls balls;
  Plates plates;
  Songs songs;

  static constexpr auto Fields() {
    return std::make_tuple(ENGINE_JSON_FIELD(StoreStructure, balls),
                           ENGINE_JSON_FIELD(StoreStructure, plates),
                           ENGINE_JSON_FIELD(StoreStructure, songs));
  }

  // [balls, plates, songs]: a type's position is its Item::Type number - 1 (its store tab).
  [[nodiscard]] std::vector<std::vector<List*>> GetTypes() {
    return {balls.GetCategories(), plates.GetCategories(), songs.GetCategories()};
  }

  // Every entry the operations see, in catalogue order.
  template <class Visit>
  void ForEach(Visit visit) {
    for (auto& lists : GetTypes())
      for (List* list : lists)
        for (Item& item : *list) visit(item);
  }
  template <class Visit>
  void ForEach(Visit visit) const {
    const_cast<StoreStructure*>(this)->ForEach([&](const Item& item) { visit(item); });
  }
};

}  // namespace vok::application
