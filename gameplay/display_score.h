// DisplayScore and DisplayCurrency: the best-score badge and the gem badge of the screens.
// The badge pulses while the run holds a new best.
#pragma once

#include "core/entity.h"
#include "core/text_node.h"

namespace vok::application::entities {

class DisplayScore : public Entity {
 public:
  static constexpr engine::Color kGold{1, 185.0f / 255, 0, 1};

  Node* icon = nullptr;
  vok::entities::Text* text = nullptr;

 protected:
  // Gold, showing the best score; pulsing forever while `score.update` is set.
  void OnCreate() override;
};

// The gem badge: its number is the counter's; it has no behaviour of its own.
class DisplayCurrency : public Entity {
 public:
  Node* icon = nullptr;
  vok::entities::Text* text = nullptr;
  void OnClick() {}
};

}  // namespace vok::application::entities
