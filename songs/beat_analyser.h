// BeatAnalyser: finds the tempo, beats and half-beats of a song from its mono samples. A pure
// function of its input (no globals, nothing shared), so it runs on any thread.
#pragma once

#include <cstddef>
#include <span>

#include "songs/beat_analysis.h"
#include "songs/beat_tempo.h"
#include "songs/beat_tracker.h"
#include "songs/mono_samples.h"

namespace vok::songs {

class BeatAnalyser {
 public:
  // The analysis reads the song once, holding a bounded stretch of it: beats and the tempo are
  // settled a few seconds behind what has been read.
  struct Settings {
    TempoRange tempo;
    BeatTrackerSettings tracker;
    double spreadLeadSeconds = 12.0;  // envelope read ahead before a band's spread is trusted
    std::size_t tempoSettleBlocks = 4;
    double chainLagSeconds = 6.0;
    // Hold the whole song and settle everything at its end: what the bounded analysis is
    // checked against.
    bool wholeSong = false;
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
