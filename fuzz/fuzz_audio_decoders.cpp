// Fuzz target: the MP3 and WAV decoders, on bytes as a damaged or hostile download gives them.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto pcm = engine::DecodeAudioMemory(std::span<const std::uint8_t>(data, size), &error);
  if (pcm) (void)engine::ToMono(*pcm);
  return 0;
}
