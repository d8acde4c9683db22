// Obstacle: a plain track element with no behaviour of its own beyond the element's.
#pragma once

#include "gameplay/element.h"

namespace vok::application::entities {

class Obstacle : public Element {};

}  // namespace vok::application::entities
