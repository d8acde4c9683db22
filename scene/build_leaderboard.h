// Scene piece of the leaderboard popup, and the desktop game services bound to it.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/leaderboard.h"

namespace vok::scene {

// Under `canvas` (the popups canvas), hidden until the services show it. Binds the local game
// services (their file in the data folder, sign-in refused with `--services none`) to it.
application::popups::Leaderboard& BuildLeaderboard(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
