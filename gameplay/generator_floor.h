// GeneratorFloor: lays the floor tiles, one 10-unit tile at a time, until its front is 10
// units past the plate's, so the ground always reaches beyond the last built row.
#pragma once

#include "gameplay/components.h"

namespace vok::application::generators {

class Plate;

class GeneratorFloor : public Components {
 public:
  int index = 0;           // tiles laid since the reset
  float stepZ = 10;        // length of one tile
  Plate* plate = nullptr;  // set by the scene

  // Front back to (0, 0, -5).
  void Reset() override;
  // One tile from the elements' floor pool, in the current skin's floor colour, at the front.
  void Create() override;
  [[nodiscard]] bool State() override;
};

}  // namespace vok::application::generators
