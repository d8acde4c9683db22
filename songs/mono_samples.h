// MonoSamples: a song's samples folded to mono, read a window at a time, so the analyser never
// holds a mono copy of a whole song (at 300 s that copy alone would be 50 MB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/pcm_file.h"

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

// Over a decoded song file, read a block at a time by position: the analysis of a streamed song
// holds one block of it, whatever the song's length. For one thread.
class FileMono final : public MonoSamples {
 public:
  static constexpr std::size_t kBlockFrames = 1 << 14;

  // Null, with the reason in `error`, when the file does not pass its checks or cannot be opened.
  [[nodiscard]] static std::unique_ptr<FileMono> Open(const std::string& path, std::string& error);
  FileMono(const FileMono&) = delete;
  FileMono& operator=(const FileMono&) = delete;
  ~FileMono() override;

  [[nodiscard]] std::size_t size() const override { return static_cast<std::size_t>(info_.frames); }
  void Read(std::size_t start, std::span<float> out) const override;

 private:
  FileMono(int fd, const engine::PcmFileInfo& info);
  void Load(std::size_t first) const;

  int fd_;
  engine::PcmFileInfo info_;
  mutable std::vector<std::int16_t> block_;
  mutable std::size_t blockStart_ = 0;
  mutable std::size_t blockFrames_ = 0;
};

}  // namespace vok::songs
