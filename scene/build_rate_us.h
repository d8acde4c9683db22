// Scene piece of the rate-us popup that the screens builder places.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/rate_us.h"

namespace vok::scene {

// Under `canvas` (the popups canvas), hidden until offered.
application::popups::RateUs& BuildRateUs(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
