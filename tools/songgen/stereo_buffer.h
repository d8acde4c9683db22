// StereoBuffer: the float mixing surface every generator voice adds into, plus the tiny DSP
// helpers (noise, one-pole filters, band-limited saw) the voices share.
#pragma once

#include <cstdint>
#include <vector>

namespace songgen {

struct StereoBuffer {
  StereoBuffer(int rate, double seconds);

  [[nodiscard]] long Frames() const { return static_cast<long>(left.size()); }
  // Equal-power pan in -1 (left) .. 1 (right); frames outside the buffer are dropped.
  void Add(long frame, float value, float pan);
  void AddStereo(long frame, float l, float r);
  void Mix(const StereoBuffer& other, float gain);
  [[nodiscard]] float Peak() const;
  void Scale(float gain);

  int sampleRate;
  std::vector<float> left;
  std::vector<float> right;
};

// Deterministic white noise in -1..1, so a song renders the same on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();
  // Uniform in [0, 1), for musical choices.
  double Uniform();
  int Below(int n) { return static_cast<int>(Uniform() * n); }

 private:
  uint32_t state_;
};

class OnePoleLowPass {
 public:
  OnePoleLowPass(double cutoffHz, int sampleRate) { SetCutoff(cutoffHz, sampleRate); }
  void SetCutoff(double cutoffHz, int sampleRate);
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// A saw with polyBLEP edges: clean enough for pads and bass without audible aliasing.
class BlepSaw {
 public:
  float Next(double incrementCycles);
  void SetPhase(double phase) { phase_ = phase; }

 private:
  double phase_ = 0.0;
};

[[nodiscard]] double MidiToHz(double midi);

}  // namespace songgen
