// UiSwing: a sine keeps the motion smooth at both ends without any tween bookkeeping.
#include "screens/ui_swing.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vok::application::screens {

void UiSwing::OnEnable() {
  engine::RectTransform* rect = gameObject().rect();
  if (!rect) return;
  // The start x is read on the first enable only. Later enables put the object back there, so one
  // hidden in mid-swing does not take its displaced x as the new centre.
  if (!hasOrigin_) originX_ = rect->anchoredPosition.x;
  hasOrigin_ = true;
  phase_ = 0;
  rect->anchoredPosition.x = originX_;
}

void UiSwing::Update() {
  engine::RectTransform* rect = gameObject().rect();
  const engine::Scene* scene = gameObject().scene();
  if (!rect || !scene || !scene->context().time) return;
  phase_ += scene->context().time->deltaTime;
  rect->anchoredPosition.x = originX_ + OffsetAt(phase_);
}

float UiSwing::OffsetAt(double phase) const {
  if (period <= 0) return 0;
  constexpr double kTau = 6.283185307179586;
  // With the defaults, 0.4 s is a quarter swing and gives 200; 0.8 s gives 0 again and 1.2 s gives
  // -200.
  return amplitude * static_cast<float>(std::sin(kTau * phase / period));
}

}  // namespace vok::application::screens
