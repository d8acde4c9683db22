// DisplayPromotionCounter: the promotion screen's "HH:MM:SS" until the next day; when it runs out
// the screen closes itself.
#pragma once

#include "engine/component.h"

namespace vok::entities {
class Text;
}

namespace vok::application::screens {

class Promotion;

class DisplayPromotionCounter : public engine::Behaviour {
 public:
  vok::entities::Text* text = nullptr;  // template of three values: hours, minutes, seconds
  Promotion* screen = nullptr;

  void Update() override;
  // When the countdown ends: the next day's start.
  [[nodiscard]] virtual int GetTime() const;

 private:
  int shown_ = -1;
};

}  // namespace vok::application::screens
