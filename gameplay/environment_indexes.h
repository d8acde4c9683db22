// The rules that turn the store's selection into the ball, plate and song the game uses. Kept
// apart from the Environment so that they read (and test) without a scene.
#pragma once

#include "gameplay/environment.h"

namespace vok::application {
struct StoreStructure;
}

namespace vok::application::entities {

class ControllerStore;

// Ball: a selected index of 2000 or less becomes the random entry 2001; with 2001 the ball is a
// random unlocked one, otherwise the selected one. Plate: 2001 gives a random unlocked plate,
// anything else 2002. Song: the selected song. colorSkinIndex is left alone.
void UpdateIndexes(Environment::Index& index, const StoreStructure& catalogue);
// The same from the controller's store; with none, the index is left as it is.
void UpdateIndexes(Environment::Index& index, const ControllerStore* store);

}  // namespace vok::application::entities
