// Tempo estimate: the beat period that best explains the onset envelope's autocorrelation,
// weighted by a log-Gaussian prior around 120 BPM so that half and double tempo lose. It reads the
// strength curve of songs/onset_strength.h.
#pragma once

#include <vector>

namespace vok::songs {

struct TempoPrior {
  double centreBpm = 120.0;
  double octaves = 0.5;  // standard deviation of log2(bpm / centre)
  double minBpm = 40.0;
  double maxBpm = 240.0;
};

// Tempo in BPM, with sub-frame precision; 0 when the strength is flat (silence) or too short to
// hold two periods of the slowest tempo.
[[nodiscard]] double EstimateTempo(const std::vector<float>& strength, double frameRate,
                                   const TempoPrior& prior = {});

}  // namespace vok::songs
