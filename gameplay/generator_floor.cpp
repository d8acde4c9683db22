// GeneratorFloor: tiles follow the plate, not the ball, so a level's last rows always stand on
// ground.
#include "gameplay/generator_floor.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/pool.h"
#include "engine/game_object.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/floor.h"
#include "gameplay/plate.h"

namespace vok::application::generators {

// Keeps a front position that starts behind the origin and moves on by stepZ with each tile laid.
// State compares that front with the plate's, and Create lays one tile per call while State holds.
// The caller therefore repeats Create until State turns false.
void GeneratorFloor::Reset() {
  index = 0;
  position = {0, 0, -5};
}

bool GeneratorFloor::State() {
  // With the plate at z 30 and a fresh reset, tiles go to -5, 5, 15, 25 and 35; the front is then
  // 45 and 30 > 35 fails.
  return active && plate && plate->GetPosition().z > position.z - 10;
}

void GeneratorFloor::Create() {
  if (!State()) return;
  const Controller* c = GetController();
  Pool* pool = c && c->elements ? c->elements->floor : nullptr;
  Node* tile = pool ? pool->Create() : nullptr;
  if (tile) {
    // With no skins the tile keeps its own colour instead of taking the fallback skin's.
    if (auto* floor = dynamic_cast<entities::Floor*>(tile);
        floor && c->environment && !c->environment->settings.skins.empty())
      floor->UpdateColor(c->environment->GetColorSkin().floor);
    engine::Transform& t = tile->transform();
    engine::Vec3 p = t.position();
    p.z = position.z;
    t.SetPosition(p);
  } else if (index == 0) {
    spdlog::warn("GeneratorFloor: no floor pool; the track is built without ground tiles");
  }
  index += 1;
  // The front moves on even when no tile could be had; otherwise State would stay true and the
  // generator's passes would not end.
  position.z += stepZ;
}

}  // namespace vok::application::generators
