// Scene pieces of the rewards: the timed gift's popup and its button on the menu, and the daily
// promotion screen.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/present.h"
#include "screens/promotion.h"

namespace vok::scene {

// Under `canvas` (the popups canvas), hidden until shown; before the gem reward popup, so that
// one draws over it.
application::popups::Present& BuildPresent(SceneBuilder& builder, engine::GameObject& canvas);
// On `screen` (the menu), opening `popup`.
void AddPresentButton(engine::GameObject& screen, application::popups::Present& popup);
// Under `canvas` (the screens canvas), hidden until shown.
application::screens::Promotion& BuildPromotion(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
