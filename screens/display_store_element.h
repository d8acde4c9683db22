// DisplayStoreElement: one tile of the store. It draws an entry (its badge, picture or song
// title, owned and selected backgrounds) and owns the rules of a click on it: pick, use, or
// unlock by gems, videos, missions or a social visit.
#pragma once

#include <string>

#include "core/entity.h"
#include "store/item.h"

namespace engine {
class AudioSource;
}

namespace vok::entities {
class Button;
class Text;
}  // namespace vok::entities

namespace vok::application::entities {
class DisplaySongElement;
}

namespace vok::application::screens {

class Store;

// A badge of a tile; its text template takes the one number the badge shows.
class DisplayStoreElementState : public entities::Entity {
 public:
  vok::entities::Text* text = nullptr;
  // Shows the badge; MISSION shows the missions still missing (or the price once reached),
  // VIDEO the videos still to watch, CURRENCY the price; "?" when that number is unusable.
  void Create(const Item& item, int completedMissions);
};

// Contract:
// - SetItem shows the entry; a tile without an entry (or state NONE) is blank and does nothing.
// - OnPointerClick applies exactly one rule by the entry's state (see the .cpp); every unlock
//   ends in UnlockIndex, whose completion selects the entry and refreshes the store.
// - Callbacks that arrive later (a video answer, the social wait) hold the entry, never the
//   tile: a recycled tile may show another entry by then.
class DisplayStoreElement : public entities::Entity {
 public:
  struct Badges {
    DisplayStoreElementState *random = nullptr, *facebook = nullptr, *instagram = nullptr, *twitter = nullptr,
                             *youtube = nullptr, *currency = nullptr, *video = nullptr, *flag = nullptr,
                             *mission = nullptr, *normal = nullptr, *select = nullptr, *update = nullptr;
  };
  struct Elements {
    Node* random = nullptr;  // the random entry's turning ball
    Node* ball = nullptr;
    Node* plate = nullptr;
    entities::DisplaySongElement* song = nullptr;
  };
  struct Audio {
    engine::AudioSource *cancel = nullptr, *error = nullptr, *selected = nullptr;
  };
  static constexpr float kSocialWait = 0.5f;

  Badges badges;  // "states" in the catalogue's own words; renamed beside the node's shown flag
  Elements elements;
  Audio audio;
  vok::entities::Button* button = nullptr;  // the tile's press feedback and click sound
  Store* store = nullptr;
  float homeX = 0;       // the tile's place in its row
  std::string slotName;  // the tile's name while it shows no entry

  void SetItem(Item* entry);
  [[nodiscard]] Item* GetItem() const { return item_; }
  // item.ChangeState(controller, state, false), then the store refreshes.
  void ChangeState(Item::State state);
  virtual void OnUpdateData();
  virtual void OnPointerClick();

  // "Balls/{index}", "Platform/{index}/0".
  [[nodiscard]] static std::string BallPicture(int index);
  [[nodiscard]] static std::string PlatePicture(int index);

 private:
  void Use();
  void Unlock();
  void VisitSocial();
  void WatchVideo();
  void Buy();
  void Refuse();
  void ShowPicture();
  void HideAll();
  Item* item_ = nullptr;
};

}  // namespace vok::application::screens
