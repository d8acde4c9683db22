// Beat placement: dynamic programming picks the frame sequence that sits on strong onsets while
// keeping each gap close to the tempo's period; a kick check then makes sure the grid is on the
// beat and not on the "and".
#pragma once

#include <vector>

#include "songs/onset_envelope.h"

namespace vok::songs {

struct BeatTrackerSettings {
  double tightness = 100.0;     // how hard a gap away from the period is punished
  double offBeatMargin = 1.15;  // the half-shifted grid must beat the current one by this much
  double trimFraction = 0.5;    // leading and trailing beats weaker than this are dropped
};

// Beat positions in (fractional) envelope frames, ascending. Empty for bpm <= 0 or no onsets.
[[nodiscard]] std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope,
                                                  const std::vector<float>& strength, double bpm,
                                                  const BeatTrackerSettings& settings = {});

}  // namespace vok::songs
