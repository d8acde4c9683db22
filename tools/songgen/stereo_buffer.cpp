// The mixing surface and DSP helpers of the generators.
#include "tools/songgen/stereo_buffer.h"

#include <algorithm>
#include <cmath>

namespace songgen {

// Holds sound as two channels of equal length, along with the noise, filter and oscillator parts
// that voices can draw on. Sounds are added to what is there, so overlaps may pass 1 until Scale
// brings them down, and Add and AddStereo drop frames outside the buffer. The length of right is
// taken from left, which therefore has to be declared first in the class.
StereoBuffer::StereoBuffer(int rate, double seconds)
    : sampleRate(rate),
      left(static_cast<size_t>(std::ceil(seconds * rate)), 0.0f),
      right(left.size(), 0.0f) {}

void StereoBuffer::Add(long frame, float value, float pan) {
  if (frame < 0 || frame >= Frames()) return;
  // Equal-power panning: pan 0 gives both sides the value unchanged, pan 1 gives the right 1.41
  // times it and the left nothing.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * M_PI / 4.0;
  left[frame] += value * static_cast<float>(std::cos(angle) * M_SQRT2);
  right[frame] += value * static_cast<float>(std::sin(angle) * M_SQRT2);
}

void StereoBuffer::AddStereo(long frame, float l, float r) {
  if (frame < 0 || frame >= Frames()) return;
  left[frame] += l;
  right[frame] += r;
}

void StereoBuffer::Mix(const StereoBuffer& other, float gain) {
  // Only the shared length is mixed, and the sample rates are not compared.
  const size_t n = std::min(left.size(), other.left.size());
  for (size_t i = 0; i < n; ++i) {
    left[i] += other.left[i] * gain;
    right[i] += other.right[i] * gain;
  }
}

float StereoBuffer::Peak() const {
  float peak = 0.0f;
  for (size_t i = 0; i < left.size(); ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
  return peak;
}

void StereoBuffer::Scale(float gain) {
  for (auto& v : left) v *= gain;
  for (auto& v : right) v *= gain;
}

float Noise::Next() {
  return static_cast<float>(Uniform() * 2.0 - 1.0);
}

double Noise::Uniform() {
  // A state of zero would stay zero through these shifts, so the generator must start from another
  // value.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return (state_ >> 8) * (1.0 / 16777216.0);
}

void OnePoleLowPass::SetCutoff(double cutoffHz, int sampleRate) {
  a_ = static_cast<float>(1.0 - std::exp(-2.0 * M_PI * cutoffHz / sampleRate));
}

namespace {
// Smooths the saw's jump within one increment on either side. At phase 0 it returns -1, which
// cancels the saw's own -1, so the jump passes through 0.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float BlepSaw::Next(double incrementCycles) {
  const double value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, incrementCycles);
  phase_ += incrementCycles;
  // One subtraction is enough while the increment stays below a full cycle.
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(value);
}

double MidiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace songgen
