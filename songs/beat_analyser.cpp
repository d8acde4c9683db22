// The analysis pipeline: onset envelope, tempo, beat placement, then the tempo is re-read from the
// placed beats (a least-squares line through them), which is far finer than any autocorrelation lag.
#include "songs/beat_analyser.h"

#include <spdlog/spdlog.h>

#include "songs/onset_envelope.h"
#include "songs/onset_strength.h"

namespace vok::songs {
namespace {

constexpr double kShortestSeconds = 2.0;

double TempoOfGrid(const std::vector<double>& beats) {
  const size_t n = beats.size();
  if (n < 4) return 0.0;
  double sumI = 0.0, sumT = 0.0, sumII = 0.0, sumIT = 0.0;
  for (size_t i = 0; i < n; ++i) {
    sumI += i;
    sumT += beats[i];
    sumII += static_cast<double>(i) * i;
    sumIT += i * beats[i];
  }
  const double slope = (n * sumIT - sumI * sumT) / (n * sumII - sumI * sumI);
  return slope > 0.0 ? 60.0 / slope : 0.0;
}

}  // namespace

BeatAnalysis BeatAnalyser::Analyse(std::span<const float> mono, int sampleRate) const {
  BeatAnalysis analysis;
  if (sampleRate <= 0 || mono.size() < kShortestSeconds * sampleRate) {
    spdlog::warn("beat analysis: {} samples at {} Hz is too short to hold a beat; no beats", mono.size(),
                 sampleRate);
    return analysis;
  }
  const OnsetEnvelope envelope = ComputeOnsetEnvelope(mono, sampleRate);
  const std::vector<float> strength = BeatStrength(envelope);
  const double tempo = EstimateTempo(strength, envelope.frameRate, settings_.tempo);
  if (tempo <= 0.0) {
    spdlog::warn("beat analysis: no steady onsets in {:.1f} s of audio (silence?); no beats",
                 static_cast<double>(mono.size()) / sampleRate);
    return analysis;
  }
  for (double frame : PlaceBeatFrames(envelope, strength, tempo, settings_.tracker)) {
    analysis.beats.push_back(std::max(0.0, envelope.TimeOf(frame)));
  }
  const double gridTempo = TempoOfGrid(analysis.beats);
  analysis.bpm = gridTempo > 0.0 ? gridTempo : tempo;
  for (size_t i = 0; i + 1 < analysis.beats.size(); ++i) {
    analysis.subBeats.push_back(0.5 * (analysis.beats[i] + analysis.beats[i + 1]));
  }
  return analysis;
}

}  // namespace vok::songs
