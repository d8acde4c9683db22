// The audio offset popup (tap along to a click track, or set the offset on a slider), reached from
// the menu's SYNC button until the more screen has a row for it.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/calibration.h"

namespace vok::scene {

// The popup under `canvas` (the popups canvas), hidden until shown, wired to the song player.
application::popups::Calibration& BuildCalibration(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
