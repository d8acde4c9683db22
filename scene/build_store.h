// Scene pieces of the store subsystem that the screens builder places: the store screen, the
// unlock popups and the gem reward popup.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_builder.h"
#include "screens/currency_promotion.h"
#include "screens/store.h"
#include "store/unlock_index.h"
#include "store/unlock_random.h"

namespace vok::scene {

// Under `canvas` (the screens canvas), hidden until the STORE state shows it.
application::screens::Store& BuildStoreScreen(SceneBuilder& builder, engine::GameObject& canvas);
// Under `canvas` (the popups canvas), hidden until shown.
application::popups::CurrencyPromotion& BuildCurrencyPromotion(SceneBuilder& builder,
                                                               engine::GameObject& canvas);
application::popups::UnlockIndex& BuildUnlockIndex(SceneBuilder& builder, engine::GameObject& canvas);
application::popups::UnlockRandom& BuildUnlockRandom(SceneBuilder& builder, engine::GameObject& canvas);

}  // namespace vok::scene
