// RIFF/WAVE reader for the game's effects: 16-bit PCM, mono or stereo. Chunk sizes are never
// trusted past the end of the bytes, so a cut-off or lying header cannot read out of bounds.
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/format_decoders.h"

namespace engine::detail {

namespace {

// Walks the RIFF chunks in file order and turns the first data chunk into 16-bit samples.
// LooksLikeWav tests the 12-byte header, and DecodeWav starts right after it without testing it
// again. The format chunk has to come before the data, because its channel count and rate size
// everything that follows. Fatal problems fill the error and return nothing, while shortened audio
// is still returned along with a warning.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so the result is little-endian on any host: bytes 34 12 give 0x1234.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  // Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would
  // not fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsTag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

struct WavFormat {
  std::uint16_t encoding = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
};

// Empty when the format is one we play; otherwise why not.
std::string CheckFormat(const WavFormat& format) {
  if (format.encoding != kFormatPcm) return fmt::format("unsupported WAV encoding {}", format.encoding);
  if (format.bitsPerSample != 16)
    return fmt::format("unsupported WAV sample size {} bits", format.bitsPerSample);
  if (format.channels < 1 || format.channels > 2) {
    return fmt::format("unsupported WAV channel count {}", format.channels);
  }
  if (format.sampleRate < 1000 || format.sampleRate > 384000) {
    return fmt::format("implausible WAV sample rate {}", format.sampleRate);
  }
  return {};
}

// Offsets 8 to 13 are passed over, as DecodeWav works out the frame size from the channel count.
// An extensible header under 40 bytes keeps 0xFFFE as its encoding, which CheckFormat then
// rejects.
std::optional<WavFormat> ParseFormatChunk(const std::uint8_t* p, std::uint32_t size) {
  if (size < 16) return std::nullopt;
  WavFormat format;
  format.encoding = ReadU16(p);
  format.channels = ReadU16(p + 2);
  format.sampleRate = ReadU32(p + 4);
  format.bitsPerSample = ReadU16(p + 14);
  // Extensible headers carry the real encoding in the first two bytes of the sub-format GUID.
  if (format.encoding == kFormatExtensible && size >= 40) format.encoding = ReadU16(p + 24);
  return format;
}

}  // namespace

bool LooksLikeWav(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && IsTag(bytes.data(), "RIFF") && IsTag(bytes.data() + 8, "WAVE");
}

std::optional<PcmBuffer> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error,
                                   std::string& warning) {
  std::optional<WavFormat> format;
  size_t at = 12;
  // Needs a full 8-byte chunk header, so a few stray bytes at the end finish the walk.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t declared = ReadU32(chunk + 4);
    const size_t available = bytes.size() - (at + 8);
    if (IsTag(chunk, "fmt ")) {
      format = ParseFormatChunk(chunk + 8, static_cast<std::uint32_t>(std::min<size_t>(declared, available)));
      if (!format) {
        error = "WAV format chunk too short";
        return std::nullopt;
      }
      if (std::string bad = CheckFormat(*format); !bad.empty()) {
        error = std::move(bad);
        return std::nullopt;
      }
    } else if (IsTag(chunk, "data")) {
      if (!format) {
        error = "WAV data before its format chunk";
        return std::nullopt;
      }
      const size_t frameBytes = 2u * format->channels;
      const size_t longest = static_cast<size_t>(kMaxDecodedSeconds) * format->sampleRate * frameBytes;
      // Takes the smallest of the three limits, then rounds down to whole frames. With stereo's
      // 4-byte frames, 10 bytes become 8, giving two frames or four samples.
      const size_t used =
          std::min({static_cast<size_t>(declared), available, longest}) / frameBytes * frameBytes;
      if (used == 0) {
        error = "WAV file holds no samples";
        return std::nullopt;
      }
      // Tested first, so a file that is both cut off and over the length limit reports the cut.
      if (declared > available) {
        warning = fmt::format("WAV data cut short ({} of {} bytes)", available, declared);
      } else if (used == longest) {
        warning = fmt::format("WAV longer than {} s", kMaxDecodedSeconds);
      }
      PcmBuffer pcm;
      pcm.sampleRate = static_cast<int>(format->sampleRate);
      pcm.channels = format->channels;
      pcm.samples.resize(used / 2);
      const std::uint8_t* data = chunk + 8;
      for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
      return pcm;
    }
    // Chunks are padded to an even size.
    at += 8 + static_cast<size_t>(declared) + (declared & 1u);
  }
  error = format ? "WAV file has no data chunk" : "WAV file has no format chunk";
  return std::nullopt;
}

}  // namespace engine::detail
