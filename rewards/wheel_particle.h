// WheelParticle: one sparkle over the lucky wheel, taken from its pool for a moment: it pops
// up, turns, shrinks away and goes back.
#pragma once

#include <string>
#include <vector>

#include "core/entity.h"

namespace vok::application::entities {

class WheelParticle : public Entity {
 public:
  std::vector<std::string> sprites;  // pictures it may show

  // Shows the `pick`-th picture (wrapped into range); nothing without pictures.
  void SetSprite(int pick);
};

}  // namespace vok::application::entities
