// SdlAudioDevice: the desktop's sound output. SDL calls the mixer from its audio thread; the
// device is opened at the mixer's own format, so SDL converts if the hardware differs.
#pragma once

#include <SDL2/SDL_audio.h>

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Null and `error` when SDL has no usable output. On success the device is already playing
  // and the mixer's output latency is set.
  [[nodiscard]] static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string* error);
  // Closes the device; SDL waits for a running callback to return first.
  ~SdlAudioDevice() override;

  [[nodiscard]] bool IsNull() const override { return false; }
  void Advance(double) override {}

 private:
  SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, Uint8* stream, int bytes);

  Mixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine
