// BuildStore: the store catalogue. The mission controller comes with scene/build_missions.cpp.
#include "scene/scene_builder.h"
#include "store/controller_store.h"

namespace vok::scene {

void BuildStore(SceneBuilder& builder) {
  auto& store = builder.Add<application::entities::ControllerStore>("ControllerStore");
  store.autocreate = true;
  builder.controller.controllers.store = &store;
}

}  // namespace vok::scene
