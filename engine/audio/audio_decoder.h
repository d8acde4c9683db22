// Audio decoding: whole MP3 (mpg123) and 16-bit PCM WAV files into interleaved float PCM, chosen
// by content, not by name; plus the two conversions the mixer and the beat analyser need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Interleaved 16-bit samples, as the files hold them: half the memory of floats, which for a
// five-minute song is 50 MB. Frames() counts one sample per channel.
struct PcmBuffer {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;

  [[nodiscard]] size_t Frames() const;
  [[nodiscard]] double Duration() const;  // seconds
  // Sample i in -1..1.
  [[nodiscard]] float Sample(size_t i) const { return samples[i] * (1.0f / 32768.0f); }
};

// Contract for both calls:
// - The format is told by the bytes ("RIFF....WAVE", an ID3v2 tag or an MPEG audio frame header
//   at the start), never by the file name.
// - MP3 decodes to its exact length (encoder delay and padding removed when the file's encoder tag
//   gives them); WAV accepts 16-bit PCM with one or two channels, plain or extensible header.
// - A truncated or partly corrupt file returns what was valid and logs one line (damaged frames
//   are skipped); so does a sound longer than 15 minutes, cut there. Files above 256 MB are refused.
// - With nothing valid (or an unknown format) the result is nullopt and the reason goes to `error`
//   when given, else to the log.
// - Never throws, never hangs; safe to call from any thread (each call decodes on its own).
[[nodiscard]] std::optional<PcmBuffer> DecodeAudioFile(const std::string& path, std::string* error = nullptr);
[[nodiscard]] std::optional<PcmBuffer> DecodeAudioMemory(std::span<const std::uint8_t> bytes,
                                                         std::string* error = nullptr);

// A value in -1..1 as a stored sample (clamped, rounded).
[[nodiscard]] std::int16_t ToSample(float value);

// The mean of the channels, one value per frame.
[[nodiscard]] std::vector<float> ToMono(const PcmBuffer& pcm);

// Linear-interpolation resampling; the result keeps the channel count and lasts as long
// (frames = round(frames * targetRate / sampleRate)). A buffer already at the rate is copied.
[[nodiscard]] PcmBuffer Resample(const PcmBuffer& pcm, int targetRate);

}  // namespace engine
