// The analysis pipeline: onset envelope, tempo along the song, beat placement, then the tempo is
// re-read from the placed beats (their median gap), so the number reported is the one they keep.
// Each stage reads the one before a frame at a time; between them wait only the frames a stage
// has not settled yet, so what the analysis holds does not grow with the song (its beats aside).
#include "songs/beat_analyser.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>
#include <utility>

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
  OnsetEnvelopeReader envelope(mono, sampleRate);
  const double frameRate = envelope.frameRate();
  const bool whole = settings_.wholeSong;
  const std::size_t lead =
      whole ? envelope.Frames() : static_cast<std::size_t>(settings_.spreadLeadSeconds * frameRate);
  TempoFollower tempo(frameRate, settings_.tempo,
                      whole ? TempoFollower::kWholeSong : settings_.tempoSettleBlocks);
  // The refined period may reach half a frame past the slowest tempo's.
  const double longest = settings_.tempo.minBpm > 0.0 ? 60.0 * frameRate / settings_.tempo.minBpm + 1.0 : 1.0;
  BeatTracker tracker(
      settings_.tracker, longest,
      whole ? BeatTracker::kWholeSong : static_cast<std::size_t>(settings_.chainLagSeconds * frameRate));

  OnsetStrengthStream strength;
  std::deque<OnsetFrame> ahead;                   // read, not yet weighed
  std::deque<std::pair<float, float>> untracked;  // weighed, waiting for their block's tempo
  auto track = [&] {
    while (const auto period = tempo.TakePeriod()) {
      for (std::size_t i = 0; i < tempo.BlockFrames() && !untracked.empty(); ++i) {
        tracker.Push(untracked.front().first, untracked.front().second, *period);
        untracked.pop_front();
      }
    }
  };
  auto weigh = [&] {
    const OnsetFrame& frame = ahead.front();
    const float beat = strength.Beat(frame);
    untracked.emplace_back(beat, strength.Kick(frame));
    ahead.pop_front();
    tempo.Push(beat);
    track();
  };
  OnsetFrame frame;
  while (envelope.Next(frame)) {
    strength.Add(frame);
    ahead.push_back(frame);
    if (ahead.size() > lead) weigh();
  }
  while (!ahead.empty()) weigh();
  tempo.Finish();
  track();
  if (!tempo.Found()) {
    spdlog::warn("beat analysis: no steady onsets in {:.1f} s of audio (silence?); no beats",
                 static_cast<double>(mono.size()) / sampleRate);
    return analysis;
  }
  const std::vector<double> frames = tracker.Finish();
  analysis.beats.reserve(frames.size());
  for (double f : frames) analysis.beats.push_back(std::max(0.0, envelope.TimeOf(f)));
  analysis.bpm = MedianTempo(analysis.beats);
  analysis.subBeats.reserve(analysis.beats.size());
  for (size_t i = 0; i + 1 < analysis.beats.size(); ++i) {
    analysis.subBeats.push_back(0.5 * (analysis.beats[i] + analysis.beats[i + 1]));
  }
  return analysis;
}

}  // namespace vok::songs
