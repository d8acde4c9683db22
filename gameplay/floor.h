// Floor: one tile of the ground under the track. Tiles stay well behind the camera (the build
// distance plus 10 units) so that the ground never opens under anything still rolling.
#pragma once

#include "core/entity.h"

namespace vok::application::entities {

class Floor : public Entity {
 public:
  // Except in MENU, a tile more than `distance` + 10 units behind the camera returns to its pool.
  void LateUpdate() override;
};

}  // namespace vok::application::entities
