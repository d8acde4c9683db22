// Band weighting. A band with no spread (silence, or no bins at a low sample rate) adds nothing.
#include "songs/onset_strength.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vok::songs {
namespace {

// Weights pair with bands by index, and each band needs at least `frames` values.
std::vector<float> Weigh(const std::vector<const std::vector<float>*>& bands,
                         const std::vector<double>& weights, size_t frames) {
  std::vector<float> out(frames, 0.0f);
  for (size_t b = 0; b < bands.size(); ++b) {
    const double spread = SpreadOf(*bands[b]);
    if (spread <= 1e-9) continue;
    // A band with spread 0.5 and weight 2 is scaled by 4, so a rise of 0.25 in it adds 1.0.
    const double scale = weights[b] / spread;
    for (size_t i = 0; i < frames; ++i) out[i] += static_cast<float>((*bands[b])[i] * scale);
  }
  return out;
}

float Scaled(float x, double spread, double weight) {
  return spread <= 1e-9 ? 0.0f : static_cast<float>(x * (weight / spread));
}

}  // namespace

// Variance as the mean of the squares less the square of the mean: 1 and 3 give 10 / 2 - 4 = 1.
// Rounding can take a flat curve slightly below zero, and the clamp keeps the root from becoming
// NaN.
double RunningSpread::Spread() const {
  if (count_ <= 0.0) return 0.0;
  const double mean = sum_ / count_;
  return std::sqrt(std::max(0.0, squares_ / count_ - mean * mean));
}

// Beat and Kick do not add the frame they weigh, so a frame counts towards its own scaling only if
// it is added first. Before the first Add they return 0.
void OnsetStrengthStream::Add(const OnsetFrame& frame) {
  full_.Add(frame.full);
  low_.Add(frame.low);
  mid_.Add(frame.mid);
}

float OnsetStrengthStream::Beat(const OnsetFrame& frame) const {
  return Scaled(frame.full, full_.Spread(), 1.0) + Scaled(frame.low, low_.Spread(), 1.0);
}

float OnsetStrengthStream::Kick(const OnsetFrame& frame) const {
  return Scaled(frame.low, low_.Spread(), 2.0) + Scaled(frame.mid, mid_.Spread(), 1.0);
}

// Divides by the count, not the count less one, as RunningSpread does, so both give the same
// measure.
double SpreadOf(const std::vector<float>& curve) {
  if (curve.empty()) return 0.0;
  const double mean = std::accumulate(curve.begin(), curve.end(), 0.0) / curve.size();
  double sum = 0.0;
  for (float x : curve) sum += (x - mean) * (x - mean);
  return std::sqrt(sum / curve.size());
}

std::vector<float> BeatStrength(const OnsetEnvelope& envelope) {
  return Weigh({&envelope.full, &envelope.low}, {1.0, 1.0}, envelope.Frames());
}

std::vector<float> KickStrength(const OnsetEnvelope& envelope) {
  return Weigh({&envelope.low, &envelope.mid}, {2.0, 1.0}, envelope.Frames());
}

}  // namespace vok::songs
