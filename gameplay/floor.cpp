// Floor: the tile's own leaving rule.
#include "gameplay/floor.h"

#include "core/controller.h"
#include "engine/transform.h"
#include "gameplay/camera_controller.h"
#include "gameplay/element_rules.h"
#include "gameplay/generator.h"

namespace vok::application::entities {

// Compares the tile's z with the main camera's and gives the tile up once FloorHasLeft says so for
// the generator's distance. A tile not yet created, or a missing controller, camera or generator,
// skips the test.
void Floor::LateUpdate() {
  if (!states.create || !controller || controller->state == Controller::State::MENU) return;
  if (!controller->cameras.main || !controller->generator) return;
  const float cameraZ = controller->cameras.main->transform().position().z;
  if (FloorHasLeft(transform().position().z, cameraZ, controller->generator->distance)) Destroy(true);
}

}  // namespace vok::application::entities
