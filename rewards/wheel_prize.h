// WheelPrize: what one spin of the lucky wheel pays. The prize is granted as the spin starts, in
// the same commit as the restarted cool-down, so a game stopped mid-spin has either both or
// neither; it is presented once the disc has stopped.
#pragma once

#include <functional>

#include "rewards/display_wheel_element.h"

namespace vok::application {
class Controller;
}

namespace vok::application::rewards {

struct WheelPrize {
  using Type = entities::DisplayWheelElement::Type;
  // A ball or plate pick with nothing left to choose from pays this instead, so a spin never
  // gives nothing.
  static constexpr int kNoItemGems = 50;

  Type type = Type::NONE;  // CURRENCY, BALL or PLATE, as granted
  int gems = 0;            // CURRENCY only

  // Restarts the cool-down and grants what a segment of `type` and `parameter` pays: gems
  // (reported as a "wheel" income), or a random locked gem-priced ball or plate (reported as a
  // "spin" item event). One commit for all of it.
  static WheelPrize Grant(Controller& controller, Type type, int parameter);
  // The gem reward popup or the unlock popup for what was granted; `done` once it has closed.
  void Present(Controller& controller, std::function<void()> done) const;
};

}  // namespace vok::application::rewards
