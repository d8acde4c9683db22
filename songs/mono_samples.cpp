// Window reads; the channel mean matches engine::ToMono sample for sample.
#include "songs/mono_samples.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vok::songs {

// Ten samples read from 8 into a window of four give samples 8 and 9, then two zeros.
void SpanMono::Read(std::size_t start, std::span<float> out) const {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t at = start + i;
    out[i] = at < samples_.size() ? samples_[at] : 0.0f;
  }
}

void PcmMono::Read(std::size_t start, std::span<float> out) const {
  // A channel count below 1 is taken as 1, so the mean below never divides by zero.
  const std::size_t channels = static_cast<std::size_t>(std::max(pcm_.channels, 1));
  const std::size_t frames = pcm_.Frames();
  // The start is compared first because the subtraction is unsigned and would wrap for a start
  // past the end. With 1000 frames, a window of 256 from 900 has 100 frames inside and 156 zeros.
  const std::size_t inside = start < frames ? std::min(out.size(), frames - start) : 0;
  if (channels == 2) {
    // The songs' own shape, read on every hop of the analysis: no per-sample checks.
    for (std::size_t i = 0; i < inside; ++i)
      out[i] = 0.5f * (pcm_.Sample(2 * (start + i)) + pcm_.Sample(2 * (start + i) + 1));
    std::fill(out.begin() + inside, out.end(), 0.0f);
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t at = start + i;
    if (at >= frames) {
      out[i] = 0.0f;
      continue;
    }
    float sum = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) sum += pcm_.Sample(at * channels + c);
    out[i] = sum / static_cast<float>(channels);
  }
}

// The file's header is checked before it is opened for reading. The descriptor then belongs to the
// returned object, whose destructor closes it.
std::unique_ptr<FileMono> FileMono::Open(const std::string& path, std::string& error) {
  const std::optional<engine::PcmFileInfo> info = engine::ReadPcmFileInfo(path, error);
  if (!info) return nullptr;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<FileMono>(new FileMono(fd, *info));
}

// The block holds interleaved samples, so stereo needs 2 * 16384 of them. It starts out empty
// (blockFrames_ is 0), which makes the first Read load it.
FileMono::FileMono(int fd, const engine::PcmFileInfo& info)
    : fd_(fd), info_(info), block_(kBlockFrames * static_cast<std::size_t>(info.channels)) {}

FileMono::~FileMono() {
  close(fd_);
}

// `first` must be below size(), or the unsigned subtraction wraps; Read checks this before it
// calls. The last block is cut to the frames that remain.
void FileMono::Load(std::size_t first) const {
  const std::size_t frames = std::min(kBlockFrames, size() - first);
  const auto channels = static_cast<std::size_t>(info_.channels);
  // A file cut since it was checked reads as silence past the cut.
  (void)engine::ReadPcmFrames(fd_, info_, first, std::span(block_.data(), frames * channels));
  blockStart_ = first;
  blockFrames_ = frames;
}

void FileMono::Read(std::size_t start, std::span<float> out) const {
  const auto channels = static_cast<std::size_t>(info_.channels);
  constexpr float kScale = 1.0f / 32768.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t at = start + i;
    if (at >= size()) {
      out[i] = 0.0f;
      continue;
    }
    // A new block starts at the wanted frame, not at a multiple of the block size, so forward
    // reads get the most from each load. Stepping back before blockStart_ loads again.
    if (at < blockStart_ || at >= blockStart_ + blockFrames_) Load(at);
    const std::int16_t* frame = block_.data() + (at - blockStart_) * channels;
    // The same sums as PcmMono, so a streamed song's beats are the in-memory song's.
    out[i] = channels == 2 ? 0.5f * (frame[0] * kScale + frame[1] * kScale) : frame[0] * kScale;
  }
}

}  // namespace vok::songs
