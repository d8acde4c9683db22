// Scene pieces of the songs subsystem that other builders place: the process popup with its
// dimmer, spinner and progress text.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/process_popup.h"

namespace vok::scene {

// The process popup under `canvas` (the popups canvas), hidden until shown; its progress text
// template is "^1" (it receives "NN%" or "Done!").
application::popups::Process& BuildProcessPopup(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
