// Scene piece of the more screen that the screens builder places.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/more.h"

namespace vok::scene {

// Under `canvas` (the screens canvas), hidden until the state MORE shows it.
application::screens::More& BuildMore(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
