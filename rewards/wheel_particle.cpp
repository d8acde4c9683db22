/*
 * Wraps the pick before choosing a texture, so negatives work too: with 3 sprites, -1 gives (-1 +
 * 3) % 3 = 2.
 */
#include "rewards/wheel_particle.h"

#include "core/node_accessors.h"

namespace vok::application::entities {

void WheelParticle::SetSprite(int pick) {
  if (sprites.empty()) return;
  const int count = static_cast<int>(sprites.size());
  Node_Misc::SetTexture(*this, sprites[static_cast<std::size_t>(((pick % count) + count) % count)]);
}

}  // namespace vok::application::entities
