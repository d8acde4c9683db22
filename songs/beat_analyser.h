// BeatAnalyser: finds the tempo, beats and half-beats of a song from its mono samples. A pure
// function of its input (no globals, nothing shared), so it runs on any thread.
#pragma once

#include <span>

#include "songs/beat_analysis.h"
#include "songs/beat_tempo.h"
#include "songs/beat_tracker.h"
#include "songs/mono_samples.h"

namespace vok::songs {

class BeatAnalyser {
 public:
  struct Settings {
    TempoRange tempo;
    BeatTrackerSettings tracker;
  };

  BeatAnalyser() = default;
  explicit BeatAnalyser(const Settings& settings) : settings_(settings) {}

  // Silence, input under two seconds or a rate <= 0 give an empty analysis (bpm 0, no beats).
  [[nodiscard]] BeatAnalysis Analyse(const MonoSamples& mono, int sampleRate) const;
  [[nodiscard]] BeatAnalysis Analyse(std::span<const float> mono, int sampleRate) const;
  // A decoded song, its channels folded as they are read: no mono copy of it is made.
  [[nodiscard]] BeatAnalysis Analyse(const engine::PcmBuffer& pcm) const;

 private:
  Settings settings_;
};

}  // namespace vok::songs
