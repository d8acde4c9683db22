// Image: a rectangle of an interface object (or a sprite in the world) with a picture, a colour
// and a fill amount for progress bars and radial timers.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Image final : public Component {
 public:
  enum class Fill { NONE = 0, HORIZONTAL = 1, VERTICAL = 2, RADIAL = 3 };

  std::string texture;  // resource path; empty draws a plain rectangle
  Color color = Color::White();
  Fill fill = Fill::NONE;
  float fillAmount = 1;    // 0..1
  float cornerRadius = 0;  // design units, for rounded panels and buttons
  bool raycastTarget = true;
  bool enabled = true;
};

}  // namespace engine
