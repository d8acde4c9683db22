// UiBox: where an interface rect sits, as the layout tables write it down.
#pragma once

#include "engine/math.h"

namespace vok::application::screens {

// The rect's pivot sits at `position` from the anchor point of the parent, in design units.
struct UiBox {
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 position{0, 0};
  engine::Vec2 size{100, 100};
};

}  // namespace vok::application::screens
