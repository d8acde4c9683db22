// Scene pieces of the rewards: the timed gift's popup and its button on the menu, the daily
// promotion screen, and the lucky wheel with its button on the menu.
#pragma once

#include "engine/game_object.h"
#include "rewards/wheel.h"
#include "scene/scene_builder.h"
#include "screens/menu.h"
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
// Under `canvas` (the screens canvas), hidden until shown; its sparkles join the track's pools.
application::screens::Wheel& BuildWheel(SceneBuilder& builder, engine::GameObject& canvas);
// On `screen` (the menu): opens the wheel and shows whether a free spin is waiting.
void AddWheelButton(engine::GameObject& screen, application::screens::Menu& menu);

}  // namespace vok::scene
