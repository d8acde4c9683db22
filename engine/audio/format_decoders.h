// The per-format decoders behind DecodeAudioMemory (internal to engine/audio). Each one reports a
// partial decode through `warning` and a failure through `error`; the caller logs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_decoder.h"

namespace engine::detail {

// Longer audio is cut here (and logged): a hostile or broken file must not decode to gigabytes.
// Fifteen minutes of stereo float at 48 kHz is about 350 MB; songs last three or four minutes.
constexpr int kMaxDecodedSeconds = 15 * 60;

[[nodiscard]] bool LooksLikeWav(std::span<const std::uint8_t> bytes);
[[nodiscard]] bool LooksLikeMp3(std::span<const std::uint8_t> bytes);

[[nodiscard]] std::optional<PcmBuffer> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error,
                                                 std::string& warning);
[[nodiscard]] std::optional<PcmBuffer> DecodeMp3(std::span<const std::uint8_t> bytes, std::string& error,
                                                 std::string& warning);

// Where decoded samples go as they come: memory, or a file for a song too long to hold.
class PcmSink {
 public:
  virtual ~PcmSink() = default;
  // Once, before any samples. `expectedFrames` is the decoder's estimate, 0 when unknown.
  virtual void Begin(int sampleRate, int channels, std::int64_t expectedFrames) = 0;
  // Whole frames of interleaved samples; false stops the decoding (the sink failed).
  virtual bool Append(std::span<const std::int16_t> samples) = 0;
};

// DecodeMp3 into a sink. The result is the number of frames handed over (0 with `error` when
// nothing decoded, or when the sink failed).
[[nodiscard]] std::size_t DecodeMp3To(std::span<const std::uint8_t> bytes, PcmSink& sink, std::string& error,
                                      std::string& warning);

}  // namespace engine::detail
