// Builds WAV files in memory for the tests, so that each test shows the exact header it feeds in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

inline void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

struct WavLayout {
  unsigned encoding = 1;
  unsigned channels = 2;
  std::uint32_t sampleRate = 44100;
  unsigned bits = 16;
  std::vector<std::int16_t> samples;  // interleaved
  bool extraChunkFirst = false;       // an odd-sized "LIST" chunk before "fmt "
  bool extensible = false;            // a 40-byte format chunk whose sub-format is PCM
};

inline std::vector<std::uint8_t> MakeWav(const WavLayout& layout) {
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  PutU32(out, 0);  // patched below
  PutTag(out, "WAVE");
  if (layout.extraChunkFirst) {
    PutTag(out, "LIST");
    PutU32(out, 3);
    for (const char c : {'a', 'b', 'c', '\0'})
      out.push_back(static_cast<std::uint8_t>(c));  // three bytes and the pad
  }
  PutTag(out, "fmt ");
  PutU32(out, layout.extensible ? 40 : 16);
  PutU16(out, layout.encoding);
  PutU16(out, layout.channels);
  PutU32(out, layout.sampleRate);
  PutU32(out, layout.sampleRate * layout.channels * layout.bits / 8);
  PutU16(out, layout.channels * layout.bits / 8);
  PutU16(out, layout.bits);
  if (layout.extensible) {
    PutU16(out, 22);         // extension size
    PutU16(out, layout.bits);  // valid bits
    PutU32(out, 0);          // channel mask
    PutU16(out, 1);          // sub-format: PCM, then the rest of its GUID
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (const std::uint8_t b : guidTail) out.push_back(b);
  }
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(layout.samples.size() * 2));
  for (const std::int16_t s : layout.samples) PutU16(out, static_cast<std::uint16_t>(s));
  const auto riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return out;
}

}  // namespace engine::test
