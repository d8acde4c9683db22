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

}  // namespace engine::detail
