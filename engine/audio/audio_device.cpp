// Choosing the audio output: the real device when there is one, else the frame-clocked null one.
#include "engine/audio/audio_device.h"

#include <spdlog/spdlog.h>

#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, bool headless) {
  if (headless) {
    spdlog::info("audio: headless, mixing by the frame clock");
    return std::make_unique<NullAudioDevice>(mixer);
  }
  std::string error;
  if (auto device = SdlAudioDevice::Open(mixer, &error)) {
    spdlog::info("audio: {} Hz stereo, {:.0f} ms output latency", Mixer::kSampleRate,
                 mixer.OutputLatency() * 1000);
    return device;
  }
  spdlog::warn("audio: no output device ({}); playing silently by the frame clock", error);
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine
