// Onset envelope. The song is read a window at a time and only the envelope is kept, so what the
// analysis holds grows by about 2 KB a second of song. The window is short (about 23 ms) and the hop
// about 5.8 ms, so beats land within a few milliseconds; the flux compares frames two hops apart, which is as
// sharp as one hop but far less noisy with windows that overlap this much.
#include "songs/onset_envelope.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "songs/mono_samples.h"

namespace vok::songs {
namespace {

constexpr int kFluxLag = 2;
constexpr double kLowTopHz = 170.0;
constexpr double kMidBottomHz = 200.0;
constexpr double kMidTopHz = 4000.0;
constexpr int kBandCount = 48;
// Strong compression lets quiet onsets count in the full envelope; the kick and snare bands use a
// gentle one, so that there loud beats outweigh the faint spill of hats and bass.
constexpr float kStrongCompression = 1000.0f;
constexpr float kGentleCompression = 10.0f;

struct Band {
  int firstBin, endBin;  // bins [firstBin, endBin)
  double centreHz;
};

int WindowSize(int sampleRate) {
  int n = 256;
  while (n < sampleRate * 0.0232) n *= 2;  // 1024 at 44.1 and 48 kHz
  return n;
}

// Log-spaced bands from 30 Hz; at low frequencies a band may hold a single bin, and empty
// bands are skipped.
std::vector<Band> MakeBands(int windowSize, int sampleRate) {
  const double binHz = static_cast<double>(sampleRate) / windowSize;
  const double top = std::min(16000.0, 0.45 * sampleRate);
  const double bottom = 30.0;
  std::vector<Band> bands;
  int nextBin = std::max(1, static_cast<int>(std::ceil(bottom / binHz)));
  for (int b = 1; b <= kBandCount; ++b) {
    const double edge = bottom * std::pow(top / bottom, static_cast<double>(b) / kBandCount);
    const int endBin = std::min(windowSize / 2, static_cast<int>(std::floor(edge / binHz)) + 1);
    if (endBin > nextBin) {
      bands.push_back({nextBin, endBin, 0.5 * (nextBin + endBin - 1) * binHz});
      nextBin = endBin;
    }
  }
  return bands;
}

struct FftrDeleter {
  void operator()(kiss_fftr_state* state) const { kiss_fftr_free(state); }
};

}  // namespace

OnsetEnvelope ComputeOnsetEnvelope(std::span<const float> mono, int sampleRate) {
  return ComputeOnsetEnvelope(SpanMono(mono), sampleRate);
}

OnsetEnvelope ComputeOnsetEnvelope(const MonoSamples& mono, int sampleRate) {
  OnsetEnvelope envelope;
  if (sampleRate <= 0) return envelope;
  const int windowSize = WindowSize(sampleRate);
  const int hop = std::max(1, static_cast<int>(std::lround(sampleRate * 256.0 / 44100.0)));
  if (mono.size() < static_cast<size_t>(windowSize)) return envelope;
  // Frames start a window before the audio, on silence, so a beat at time 0 has a rise to show.
  const long lead = windowSize;
  const size_t frames = (mono.size() + lead - windowSize) / hop + 1;

  std::unique_ptr<kiss_fftr_state, FftrDeleter> fft(kiss_fftr_alloc(windowSize, 0, nullptr, nullptr));
  if (!fft) return envelope;
  std::vector<float> window(windowSize);
  for (int i = 0; i < windowSize; ++i) window[i] = 0.5f - 0.5f * std::cos(2.0 * M_PI * i / windowSize);
  const auto bands = MakeBands(windowSize, sampleRate);
  if (bands.empty()) return envelope;  // a rate too low to hold any band from 30 Hz up
  // Amplitude of a full-scale sine in its bin, so the log compression does not depend on size.
  const float toAmplitude = 4.0f / windowSize;

  std::vector<float> samples(windowSize, 0.0f);  // the frame's window before weighting
  std::vector<float> input(windowSize);
  std::vector<kiss_fft_cpx> spectrum(windowSize / 2 + 1);
  std::vector<std::vector<float>> history(kFluxLag + 1, std::vector<float>(bands.size(), 0.0f));
  std::vector<std::vector<float>> gentleHistory = history;
  envelope.frameRate = static_cast<double>(sampleRate) / hop;
  // A flux peak comes when the onset is about three quarters into the later window.
  envelope.firstFrameTime = (0.75 * windowSize - 0.5 * kFluxLag * hop - lead) / sampleRate;
  envelope.full.assign(frames, 0.0f);
  envelope.low.assign(frames, 0.0f);
  envelope.mid.assign(frames, 0.0f);

  for (size_t f = 0; f < frames; ++f) {
    // The window slides a hop a frame: only the hop's new samples are read.
    const long start = static_cast<long>(f) * hop - lead;
    const bool slide = f > 0 && hop < windowSize;
    if (slide) std::copy(samples.begin() + hop, samples.end(), samples.begin());
    const long freshStart = slide ? start + windowSize - hop : start;
    const auto fresh = std::span(samples).subspan(slide ? windowSize - hop : 0);
    const size_t before = freshStart < 0 ? static_cast<size_t>(std::min<long>(-freshStart, fresh.size())) : 0;
    std::fill(fresh.begin(), fresh.begin() + before, 0.0f);
    mono.Read(static_cast<size_t>(std::max(0L, freshStart)), fresh.subspan(before));
    for (int i = 0; i < windowSize; ++i) input[i] = samples[i] * window[i];
    kiss_fftr(fft.get(), input.data(), spectrum.data());
    auto& current = history[f % history.size()];
    const auto& previous = history[(f + history.size() - kFluxLag) % history.size()];
    auto& gentle = gentleHistory[f % history.size()];
    const auto& gentlePrevious = gentleHistory[(f + history.size() - kFluxLag) % history.size()];
    float full = 0.0f, low = 0.0f, mid = 0.0f;
    int lowCount = 0, midCount = 0;
    for (size_t b = 0; b < bands.size(); ++b) {
      float sum = 0.0f;
      for (int k = bands[b].firstBin; k < bands[b].endBin; ++k)
        sum += std::sqrt(spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i);
      current[b] = std::log1p(kStrongCompression * sum * toAmplitude);
      gentle[b] = std::log1p(kGentleCompression * sum * toAmplitude);
      if (f < kFluxLag) continue;
      full += std::max(0.0f, current[b] - previous[b]);
      const float gentleRise = std::max(0.0f, gentle[b] - gentlePrevious[b]);
      if (bands[b].centreHz < kLowTopHz) {
        low += gentleRise;
        ++lowCount;
      } else if (bands[b].centreHz >= kMidBottomHz && bands[b].centreHz < kMidTopHz) {
        mid += gentleRise;
        ++midCount;
      }
    }
    envelope.full[f] = full / bands.size();
    envelope.low[f] = lowCount ? low / lowCount : 0.0f;
    envelope.mid[f] = midCount ? mid / midCount : 0.0f;
  }
  return envelope;
}

}  // namespace vok::songs
