// AudioDevice: what pulls sound out of the Mixer. A real device pulls on its own thread; the null
// device is advanced by the main loop so that headless runs keep the same playback clock.
#pragma once

#include <memory>

namespace engine {

class Mixer;

class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  // True for a device that plays nothing and mixes only when advanced.
  [[nodiscard]] virtual bool IsNull() const = 0;
  // Called once per frame with the frame's unscaled time; a real device ignores it.
  virtual void Advance(double seconds) = 0;
};

// The SDL device unless `headless` (or none can be opened, which is logged once); then the null
// device. Sets the mixer's output latency to what the opened device buffers.
[[nodiscard]] std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, bool headless);

}  // namespace engine
