// Opening SDL's audio output and feeding it from the mixer's callback.
#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <span>
#include <string_view>

#include "engine/audio/mixer.h"

namespace engine {

namespace {
// About 23 ms per buffer at 44100 Hz: low enough for beats to feel on time, high enough not to
// starve on a busy desktop.
constexpr Uint16 kBufferFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlAudioDevice> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  // The dummy and disk drivers play nothing and keep their own clock: the null device is better,
  // unless the disk driver was given a file to write, which records the real output on purpose.
  const std::string_view driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  const bool recording = driver == "disk" && SDL_getenv("SDL_DISKAUDIOFILE") != nullptr;
  if (driver.empty() || driver == "dummy" || (driver == "disk" && !recording)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("SDL has no real audio driver (" + std::string(driver.empty() ? "none" : driver) + ")");
  }

  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    std::string why = std::string("SDL audio: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::move(why));
  }
  // One buffer being played while the next is filled: two buffers stand between mixing and the ear.
  mixer.SetOutputLatency(2.0 * have.samples / static_cast<double>(have.freq));
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  device->mixer_.Mix(
      std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

}  // namespace engine
