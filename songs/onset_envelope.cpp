// Onset envelope. The song is read a window at a time, a frame per hop. The window is short (about 23 ms) and
// the hop about 5.8 ms, so beats land within a few milliseconds; the flux compares frames two hops apart,
// which is as sharp as one hop but far less noisy with windows that overlap this much.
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

int WindowSize(int sampleRate) {
  int n = 256;
  while (n < sampleRate * 0.0232) n *= 2;  // 1024 at 44.1 and 48 kHz
  return n;
}

// Log-spaced bands from 30 Hz; at low frequencies a band may hold a single bin, and empty
// bands are skipped.
struct Band {
  int firstBin, endBin;  // bins [firstBin, endBin)
  double centreHz;
};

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

struct OnsetEnvelopeReader::Spectrum {
  std::unique_ptr<kiss_fftr_state, FftrDeleter> fft;
  std::vector<Band> bands;
  std::vector<float> window;
  std::vector<float> input;
  std::vector<kiss_fft_cpx> bins;
};

OnsetEnvelopeReader::OnsetEnvelopeReader(const MonoSamples& mono, int sampleRate) : mono_(mono) {
  if (sampleRate <= 0) return;
  windowSize_ = WindowSize(sampleRate);
  hop_ = std::max(1, static_cast<int>(std::lround(sampleRate * 256.0 / 44100.0)));
  if (mono.size() < static_cast<size_t>(windowSize_)) return;
  auto spectrum = std::make_unique<Spectrum>();
  spectrum->bands = MakeBands(windowSize_, sampleRate);
  if (spectrum->bands.empty()) return;  // a rate too low to hold any band from 30 Hz up
  spectrum->fft.reset(kiss_fftr_alloc(windowSize_, 0, nullptr, nullptr));
  if (!spectrum->fft) return;
  spectrum->window.resize(windowSize_);
  for (int i = 0; i < windowSize_; ++i)
    spectrum->window[i] = 0.5f - 0.5f * std::cos(2.0 * M_PI * i / windowSize_);
  spectrum->input.resize(windowSize_);
  spectrum->bins.resize(windowSize_ / 2 + 1);
  spectrum_ = std::move(spectrum);
  // Frames start a window before the audio, on silence, so a beat at time 0 has a rise to show.
  lead_ = windowSize_;
  frames_ = (mono.size() + lead_ - windowSize_) / hop_ + 1;
  samples_.assign(windowSize_, 0.0f);
  history_.assign(kFluxLag + 1, std::vector<float>(spectrum_->bands.size(), 0.0f));
  gentleHistory_ = history_;
  frameRate_ = static_cast<double>(sampleRate) / hop_;
  // A flux peak comes when the onset is about three quarters into the later window.
  firstFrameTime_ = (0.75 * windowSize_ - 0.5 * kFluxLag * hop_ - lead_) / sampleRate;
}

OnsetEnvelopeReader::~OnsetEnvelopeReader() = default;

bool OnsetEnvelopeReader::Next(OnsetFrame& frame) {
  if (next_ >= frames_) return false;
  const size_t f = next_++;
  // The window slides a hop a frame: only the hop's new samples are read.
  const long start = static_cast<long>(f) * hop_ - lead_;
  const bool slide = f > 0 && hop_ < windowSize_;
  if (slide) std::copy(samples_.begin() + hop_, samples_.end(), samples_.begin());
  const long freshStart = slide ? start + windowSize_ - hop_ : start;
  const auto fresh = std::span(samples_).subspan(slide ? windowSize_ - hop_ : 0);
  const size_t before = freshStart < 0 ? static_cast<size_t>(std::min<long>(-freshStart, fresh.size())) : 0;
  std::fill(fresh.begin(), fresh.begin() + before, 0.0f);
  mono_.Read(static_cast<size_t>(std::max(0L, freshStart)), fresh.subspan(before));
  Spectrum& s = *spectrum_;
  for (int i = 0; i < windowSize_; ++i) s.input[i] = samples_[i] * s.window[i];
  kiss_fftr(s.fft.get(), s.input.data(), s.bins.data());
  const size_t depth = history_.size();
  auto& current = history_[f % depth];
  const auto& previous = history_[(f + depth - kFluxLag) % depth];
  auto& gentle = gentleHistory_[f % depth];
  const auto& gentlePrevious = gentleHistory_[(f + depth - kFluxLag) % depth];
  // Amplitude of a full-scale sine in its bin, so the log compression does not depend on size.
  const float toAmplitude = 4.0f / windowSize_;
  float full = 0.0f, low = 0.0f, mid = 0.0f;
  int lowCount = 0, midCount = 0;
  const auto& bands = s.bands;
  for (size_t b = 0; b < bands.size(); ++b) {
    float sum = 0.0f;
    for (int k = bands[b].firstBin; k < bands[b].endBin; ++k)
      sum += std::sqrt(s.bins[k].r * s.bins[k].r + s.bins[k].i * s.bins[k].i);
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
  frame.full = full / bands.size();
  frame.low = lowCount ? low / lowCount : 0.0f;
  frame.mid = midCount ? mid / midCount : 0.0f;
  return true;
}

OnsetEnvelope ComputeOnsetEnvelope(std::span<const float> mono, int sampleRate) {
  return ComputeOnsetEnvelope(SpanMono(mono), sampleRate);
}

OnsetEnvelope ComputeOnsetEnvelope(const MonoSamples& mono, int sampleRate) {
  OnsetEnvelopeReader reader(mono, sampleRate);
  OnsetEnvelope envelope;
  envelope.frameRate = reader.frameRate();
  envelope.firstFrameTime = reader.firstFrameTime();
  envelope.full.reserve(reader.Frames());
  envelope.low.reserve(reader.Frames());
  envelope.mid.reserve(reader.Frames());
  OnsetFrame frame;
  while (reader.Next(frame)) {
    envelope.full.push_back(frame.full);
    envelope.low.push_back(frame.low);
    envelope.mid.push_back(frame.mid);
  }
  return envelope;
}

}  // namespace vok::songs
