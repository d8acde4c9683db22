// Text: a string drawn with the bundled font in an interface rect.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Text final : public Component {
 public:
  enum class Align { LEFT = 0, CENTER = 1, RIGHT = 2 };

  std::string text;
  float fontSize = 64;  // design units
  Color color = Color::White();
  Align alignment = Align::CENTER;
  bool bold = true;
  bool enabled = true;
};

}  // namespace engine
