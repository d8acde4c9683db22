// Window reads; the channel mean matches engine::ToMono sample for sample.
#include "songs/mono_samples.h"

#include <algorithm>

namespace vok::songs {

void SpanMono::Read(std::size_t start, std::span<float> out) const {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t at = start + i;
    out[i] = at < samples_.size() ? samples_[at] : 0.0f;
  }
}

void PcmMono::Read(std::size_t start, std::span<float> out) const {
  const std::size_t channels = static_cast<std::size_t>(std::max(pcm_.channels, 1));
  const std::size_t frames = pcm_.Frames();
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

}  // namespace vok::songs
