// Ease: the easing curves tweens map their progress through. Every curve maps 0 to 0 and 1 to 1;
// back and elastic curves overshoot in between.
#pragma once

namespace engine {

enum class Ease {
  LINEAR = 0,
  IN_SINE,
  OUT_SINE,
  IN_OUT_SINE,
  IN_QUAD,
  OUT_QUAD,
  IN_OUT_QUAD,
  IN_CUBIC,
  OUT_CUBIC,
  IN_OUT_CUBIC,
  IN_QUART,
  OUT_QUART,
  IN_OUT_QUART,
  IN_QUINT,
  OUT_QUINT,
  IN_OUT_QUINT,
  IN_EXPO,
  OUT_EXPO,
  IN_OUT_EXPO,
  IN_CIRC,
  OUT_CIRC,
  IN_OUT_CIRC,
  IN_BACK,
  OUT_BACK,
  IN_OUT_BACK,
  IN_ELASTIC,
  OUT_ELASTIC,
  IN_OUT_ELASTIC,
  IN_BOUNCE,
  OUT_BOUNCE,
  IN_OUT_BOUNCE,
};

// `t` in 0..1. For back curves `amplitude` is the overshoot (0: the usual 1.70158); for elastic
// curves it is the amplitude (0: 1) and `period` the oscillation period as a fraction of the
// duration (0: 0.3).
[[nodiscard]] float EvaluateEase(Ease ease, float t, float amplitude = 0, float period = 0);

}  // namespace engine
