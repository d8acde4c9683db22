// A decoded song on disk: a small header and the interleaved 16-bit samples, so that a song can be
// streamed from it instead of held in memory. Written once per song from the decoder, read back in
// blocks by the streamed voice and the beat analysis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// The header as stored (little-endian, 32 bytes): "QPCM", version, rate, channels, frames and
// the key of the bytes it was decoded from, so a file left from another song is never taken.
struct PcmFileInfo {
  static constexpr std::size_t kHeaderBytes = 32;
  int sampleRate = 0;
  int channels = 0;
  std::uint64_t frames = 0;
  std::uint64_t sourceKey = 0;

  [[nodiscard]] double Duration() const {
    return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0;
  }
  [[nodiscard]] std::uint64_t DataBytes() const { return frames * static_cast<std::uint64_t>(channels) * 2; }
};

// The header of `path`, checked against the file's size: nullopt with the reason in `error` for
// a missing, foreign, truncated or padded file, or a format the mixer cannot play unconverted.
[[nodiscard]] std::optional<PcmFileInfo> ReadPcmFileInfo(const std::string& path, std::string& error);

// Decodes `bytes` (WAV or MP3, as DecodeAudioMemory) into a new file at `path`, written under a
// temporary name of its own ("PATH.PID-N.part") and renamed when complete, so a crash or a full disk never
// leaves a file that looks whole. MP3 is decoded straight to disk, never held whole. Only 44100 Hz, one or
// two channels is written: anything else gives nullopt and the caller keeps the song in memory. nullopt with
// the reason in `error` on any failure (the partial file is removed).
[[nodiscard]] std::optional<PcmFileInfo> DecodeToPcmFile(std::span<const std::uint8_t> bytes,
                                                         std::uint64_t sourceKey, const std::string& path,
                                                         std::string& error);

// Reads frames [first, first + count) of a file opened with ReadPcmFileInfo, by position, so
// that several readers may share the descriptor. Frames past the file's real end (it was cut
// after it was checked) read as silence; the return value is how many frames came from disk.
std::size_t ReadPcmFrames(int fd, const PcmFileInfo& info, std::uint64_t first, std::span<std::int16_t> out);

}  // namespace engine
