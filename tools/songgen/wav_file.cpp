// A minimal RIFF/WAVE writer: little-endian 16-bit PCM, the format every tool reads.
#include "tools/songgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace songgen {
namespace {

// Builds the whole WAV image in memory, header first and samples after, then writes it in one go.
// The Put helpers append bytes lowest first by shifting, so the result doesn't depend on the
// machine's byte order.
void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

int16_t ToPcm(float v) {
  // Scaling by 32767 keeps both ends symmetric: 1 becomes 32767 and -1 becomes -32767. Clamping
  // has to come first, or a loud mix would wrap round in the cast.
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool WriteWav16(const std::string& path, const StereoBuffer& buffer, bool mono, std::string* error) {
  const uint16_t channels = mono ? 1 : 2;
  // One second of stereo at 44100 Hz is 44100 * 2 * 2 = 176400 bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(buffer.Frames()) * channels * 2;
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence the 44-byte header less 8.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(buffer.sampleRate));
  Put32(out, static_cast<uint32_t>(buffer.sampleRate) * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (long i = 0; i < buffer.Frames(); ++i) {
    if (mono) {
      Put16(out, static_cast<uint16_t>(ToPcm(0.5f * (buffer.left[i] + buffer.right[i]))));
    } else {
      Put16(out, static_cast<uint16_t>(ToPcm(buffer.left[i])));
      Put16(out, static_cast<uint16_t>(ToPcm(buffer.right[i])));
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // A failed open leaves the stream in a failed state, so this write fails too and one test covers
  // both.
  if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace songgen
