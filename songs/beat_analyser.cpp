// The analysis pipeline: onset envelope, tempo along the song, beat placement, then the tempo is
// re-read from the placed beats (their median gap), so the number reported is the one they keep.
#include "songs/beat_analyser.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "songs/onset_envelope.h"
#include "songs/onset_strength.h"

namespace vok::songs {
namespace {

constexpr double kShortestSeconds = 2.0;

// The tempo the beats themselves keep: what the game reports must be what the track pulses at.
double MedianTempo(const std::vector<double>& beats) {
  if (beats.size() < 2) return 0.0;
  std::vector<double> gaps;
  for (size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  const double median = gaps[gaps.size() / 2];
  return median > 0.0 ? 60.0 / median : 0.0;
}

}  // namespace

BeatAnalysis BeatAnalyser::Analyse(std::span<const float> mono, int sampleRate) const {
  return Analyse(SpanMono(mono), sampleRate);
}

BeatAnalysis BeatAnalyser::Analyse(const engine::PcmBuffer& pcm) const {
  return Analyse(PcmMono(pcm), pcm.sampleRate);
}

BeatAnalysis BeatAnalyser::Analyse(const MonoSamples& mono, int sampleRate) const {
  BeatAnalysis analysis;
  if (sampleRate <= 0 || mono.size() < kShortestSeconds * sampleRate) {
    spdlog::warn("beat analysis: {} samples at {} Hz is too short to hold a beat; no beats", mono.size(),
                 sampleRate);
    return analysis;
  }
  const OnsetEnvelope envelope = ComputeOnsetEnvelope(mono, sampleRate);
  const std::vector<float> strength = BeatStrength(envelope);
  const TempoCurve tempo = EstimateTempoCurve(strength, envelope.frameRate, settings_.tempo);
  if (tempo.empty()) {
    spdlog::warn("beat analysis: no steady onsets in {:.1f} s of audio (silence?); no beats",
                 static_cast<double>(mono.size()) / sampleRate);
    return analysis;
  }
  for (double frame : PlaceBeatFrames(envelope, strength, tempo, settings_.tracker)) {
    analysis.beats.push_back(std::max(0.0, envelope.TimeOf(frame)));
  }
  analysis.bpm = MedianTempo(analysis.beats);
  for (size_t i = 0; i + 1 < analysis.beats.size(); ++i) {
    analysis.subBeats.push_back(0.5 * (analysis.beats[i] + analysis.beats[i + 1]));
  }
  return analysis;
}

}  // namespace vok::songs
