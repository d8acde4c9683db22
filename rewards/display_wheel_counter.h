// DisplayWheelCounter: the wheel screen's countdown to the next free spin, "HH:MM:SS"; when it
// runs out while nothing moves, the screen switches to its free-spin layout.
#pragma once

#include "core/entity.h"

namespace vok::entities {
class Text;
}

namespace vok::application::screens {
class Wheel;
}

namespace vok::application::entities {

class DisplayWheelCounter : public Entity {
 public:
  vok::entities::Text* text = nullptr;  // template of three values: hours, minutes, seconds
  screens::Wheel* screen = nullptr;

  void Update() override;
  // The stamp counted down to: "wheel.time".
  [[nodiscard]] virtual int GetTime() const;

 protected:
  void OnCreate() override;

 private:
  void Show(int t);
  int shown_ = -1;
};

}  // namespace vok::application::entities
