// Beat placement: dynamic programming picks the frame sequence that sits on strong onsets while
// keeping each gap close to the tempo's period; a kick check then makes sure the grid is on the
// beat and not on the "and".
#pragma once

#include <vector>

#include "songs/beat_tempo.h"
#include "songs/onset_envelope.h"

namespace vok::songs {

struct BeatTrackerSettings {
  // How hard a gap away from the period is punished. The onset scores run to tens, so a loose
  // tracker drifts onto every strong off-beat hit; this keeps a steady song's gaps within a few %.
  double tightness = 400.0;
  double offBeatMargin = 1.15;  // the half-shifted grid must beat the current one by this much
  double trimFraction = 0.5;    // leading and trailing beats weaker than this are dropped
};

// Beat positions in (fractional) envelope frames, ascending, each gap near the tempo's period at
// that point of the song. Empty for no tempo or no onsets.
[[nodiscard]] std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope,
                                                  const std::vector<float>& strength, const TempoCurve& tempo,
                                                  const BeatTrackerSettings& settings = {});
// The same at one steady tempo; empty for bpm <= 0.
[[nodiscard]] std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope,
                                                  const std::vector<float>& strength, double bpm,
                                                  const BeatTrackerSettings& settings = {});

}  // namespace vok::songs
