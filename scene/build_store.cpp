// BuildStore: the store catalogue and the mission controller. Stand-in until their subsystems
// land: the store and rewards helpers replace this file.
#include "rewards/controller_missions.h"
#include "scene/scene_builder.h"
#include "store/controller_store.h"

namespace vok::scene {

void BuildStore(SceneBuilder& builder) {
  auto& store = builder.Add<application::entities::ControllerStore>("ControllerStore");
  store.autocreate = true;
  builder.controller.controllers.store = &store;
  auto& missions = builder.Add<application::entities::ControllerMissions>("ControllerMissions");
  missions.autocreate = true;
  builder.controller.controllers.mission = &missions;
}

}  // namespace vok::scene
