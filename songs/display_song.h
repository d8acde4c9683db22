// DisplaySong: the label that shows the current song's title (menu, game screen, process popup).
#pragma once

#include "core/entity.h"

namespace vok::entities {
class Text;
}

namespace vok::application::entities {

class DisplaySong : public Entity {
 public:
  vok::entities::Text* text = nullptr;
  // Refreshes the selection indexes, then shows the current song's title.
  void OnUpdateData();

 protected:
  void OnCreate() override;
};

}  // namespace vok::application::entities
