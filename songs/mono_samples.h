// MonoSamples: a song's samples folded to mono, read a window at a time, so the analyser never
// holds a mono copy of a whole song (at 300 s that copy alone would be 50 MB).
#pragma once

#include <cstddef>
#include <span>

#include "engine/audio/audio_decoder.h"

namespace vok::songs {

class MonoSamples {
 public:
  virtual ~MonoSamples() = default;
  [[nodiscard]] virtual std::size_t size() const = 0;
  // Samples [start, start + out.size()); those past the end read 0.
  virtual void Read(std::size_t start, std::span<float> out) const = 0;
};

// Over mono samples that are already there (tests, generated clips).
class SpanMono final : public MonoSamples {
 public:
  explicit SpanMono(std::span<const float> samples) : samples_(samples) {}
  [[nodiscard]] std::size_t size() const override { return samples_.size(); }
  void Read(std::size_t start, std::span<float> out) const override;

 private:
  std::span<const float> samples_;
};

// Over a decoded song: the mean of its channels, computed as it is read. Not owned.
class PcmMono final : public MonoSamples {
 public:
  explicit PcmMono(const engine::PcmBuffer& pcm) : pcm_(pcm) {}
  [[nodiscard]] std::size_t size() const override { return pcm_.Frames(); }
  void Read(std::size_t start, std::span<float> out) const override;

 private:
  const engine::PcmBuffer& pcm_;
};

}  // namespace vok::songs
