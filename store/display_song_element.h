// DisplaySongElement: a song tile's title in the store.
#pragma once

#include "core/entity.h"

namespace vok::entities {
class Text;
}

namespace vok::application {
struct Item;
}

namespace vok::application::entities {

class DisplaySongElement : public Entity {
 public:
  vok::entities::Text* title = nullptr;
  Node* icon = nullptr;
  // Shows the title of the song item; the icon stays hidden while the item is locked.
  void Create(const Item& item);
};

}  // namespace vok::application::entities
