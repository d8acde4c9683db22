// NullAudioDevice: no sound card (CI, Xvfb, headless). It mixes exactly as many samples as the
// frame clock says have passed, so positions, song ends and loops match a real device.
#pragma once

#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  // Sets the mixer's output latency to 0; streamed voices wait for their frames (it mixes on the
  // main thread, where the clock must be exact and repeatable).
  explicit NullAudioDevice(Mixer& mixer);

  [[nodiscard]] bool IsNull() const override { return true; }
  // Mixes floor(seconds * rate + carried fraction) frames; the fraction left is carried to the
  // next call. Negative or non-finite time is ignored.
  void Advance(double seconds) override;

 private:
  Mixer& mixer_;
  double carriedFrames_ = 0;
  std::vector<float> scratch_;  // one block, allocated once
};

}  // namespace engine
