// Tempo estimate: the beat period, inside one octave of tempo (80-160 BPM, so every song has exactly
// one metrical level there), that best explains the onset strength's autocorrelation at the period,
// its multiples and its half. It reads the strength curve of songs/onset_strength.h.
#pragma once

#include <cstddef>
#include <vector>

namespace vok::songs {

// One octave, half-open: a tempo outside it is tracked at double or half time until it falls in.
struct TempoRange {
  double minBpm = 80.0;
  double maxBpm = 160.0;
};

// The beat period along the song, one value per block of envelope frames: steady unless the music
// clearly changes tempo.
struct TempoCurve {
  std::size_t blockFrames = 0;
  std::vector<double> periods;  // envelope frames per beat, one per block; empty: no tempo

  [[nodiscard]] bool empty() const { return periods.empty(); }
  [[nodiscard]] double PeriodAt(std::size_t frame) const;
};

// The song's one tempo in BPM, with sub-frame precision; 0 when the strength is flat (silence) or
// too short to hold a few bars of the slowest tempo.
[[nodiscard]] double EstimateTempo(const std::vector<float>& strength, double frameRate,
                                   const TempoRange& range = {});

// The tempo block by block (a few seconds each), chosen as one path through the blocks so that a
// tempo change costs something and noise in one block does not move the beat.
[[nodiscard]] TempoCurve EstimateTempoCurve(const std::vector<float>& strength, double frameRate,
                                            const TempoRange& range = {});

}  // namespace vok::songs
