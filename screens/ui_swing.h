// UiSwing: slides an interface object from side to side along x, easing at the ends, to show a
// drag (the steering hint). Runs on game time, so it stops while an ad is open.
#pragma once

#include "engine/component.h"

namespace vok::application::screens {

class UiSwing final : public engine::Behaviour {
 public:
  float amplitude = 200;  // design units either side of the start position
  float period = 1.6f;    // seconds for a full swing there and back

  void OnEnable() override;
  void Update() override;

  // The x offset at `phase` seconds into the swing.
  [[nodiscard]] float OffsetAt(double phase) const;

 private:
  float originX_ = 0;
  bool hasOrigin_ = false;
  double phase_ = 0;
};

}  // namespace vok::application::screens
