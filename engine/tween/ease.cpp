// The easing curves: the textbook polynomial, trigonometric and bounce shapes.
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {

namespace {

// Turns a tween's linear progress into eased progress. EvaluateEase pins the ends, then picks a
// curve; mostly only the "in" shape is written out, and the "out" and "in-out" forms are mirrored
// from it. Bounce is the exception: its "out" shape is the base and the "in" shape is the mirror.
// Nothing is stored between calls.
constexpr float kPi = 3.14159265358979f;

// Four parabolas of the same steepness, each shifted to its own lowest point and raised. The
// factor is 2.75 squared, so the first arc reaches exactly 1 at t = 1 / 2.75, and the last gives
// 0.015625 + 0.984375 = 1 at t = 1.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a = amplitude <= 0 ? 1 : amplitude;
  const float p = period <= 0 ? 0.3f : period;
  float s;
  // asin(1 / a) has no value for a below 1, so the amplitude is raised to 1, where the phase shift
  // is a quarter period.
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    // This shift makes the sine equal -1 / a at the end of the curve, so the result there is
    // exactly 1 for any amplitude.
    s = p / (2 * kPi) * std::asin(1 / a);
  }
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float amplitude, float period) {
  return 1 - InElastic(1 - t, amplitude, period);
}

// Plays the curve at double speed and half height, then its mirror image. With a square at t =
// 0.75: in(0.5) is 0.25, so the result is 1 - 0.125 = 0.875.
template <class In>
float InOut(float t, In in) {
  return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float amplitude, float period) {
  // Progress outside the range is clamped here, and the ends are exact even for curves whose
  // formula misses them, such as the exponential one, which starts near 0.001.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float back = amplitude <= 0 ? 1.70158f : amplitude;
  auto inPow = [](float n) { return [n](float x) { return std::pow(x, n); }; };
  auto inSine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  auto inExpo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * (x - 1)); };
  auto inCirc = [](float x) { return 1 - std::sqrt(1 - x * x); };
  // Negative while x is below back / (back + 1), about 0.63 with the default, which is the pull
  // backwards before the move.
  auto inBack = [back](float x) { return x * x * ((back + 1) * x - back); };
  auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };
  auto out = [t](auto in) { return 1 - in(1 - t); };
  switch (ease) {
    case Ease::LINEAR:
      return t;
    case Ease::IN_SINE:
      return inSine(t);
    case Ease::OUT_SINE:
      return out(inSine);
    case Ease::IN_OUT_SINE:
      return InOut(t, inSine);
    case Ease::IN_QUAD:
      return inPow(2)(t);
    case Ease::OUT_QUAD:
      return out(inPow(2));
    case Ease::IN_OUT_QUAD:
      return InOut(t, inPow(2));
    case Ease::IN_CUBIC:
      return inPow(3)(t);
    case Ease::OUT_CUBIC:
      return out(inPow(3));
    case Ease::IN_OUT_CUBIC:
      return InOut(t, inPow(3));
    case Ease::IN_QUART:
      return inPow(4)(t);
    case Ease::OUT_QUART:
      return out(inPow(4));
    case Ease::IN_OUT_QUART:
      return InOut(t, inPow(4));
    case Ease::IN_QUINT:
      return inPow(5)(t);
    case Ease::OUT_QUINT:
      return out(inPow(5));
    case Ease::IN_OUT_QUINT:
      return InOut(t, inPow(5));
    case Ease::IN_EXPO:
      return inExpo(t);
    case Ease::OUT_EXPO:
      return out(inExpo);
    case Ease::IN_OUT_EXPO:
      return InOut(t, inExpo);
    case Ease::IN_CIRC:
      return inCirc(t);
    case Ease::OUT_CIRC:
      return out(inCirc);
    case Ease::IN_OUT_CIRC:
      return InOut(t, inCirc);
    case Ease::IN_BACK:
      return inBack(t);
    case Ease::OUT_BACK:
      return out(inBack);
    case Ease::IN_OUT_BACK:
      return InOut(t, inBack);
    case Ease::IN_ELASTIC:
      return InElastic(t, amplitude, period);
    case Ease::OUT_ELASTIC:
      return OutElastic(t, amplitude, period);
    case Ease::IN_OUT_ELASTIC:
      return InOut(t, [&](float x) { return InElastic(x, amplitude, period); });
    case Ease::IN_BOUNCE:
      return inBounce(t);
    case Ease::OUT_BOUNCE:
      return OutBounce(t);
    case Ease::IN_OUT_BOUNCE:
      return InOut(t, inBounce);
  }
  return t;
}

}  // namespace engine
