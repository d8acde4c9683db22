// The harder beat test set and how it is scored: every clip at the metrical level the analyser
// must choose (inside 80-160 BPM), with its tempo ratio and whether the beats sit on the beat or
// on the "and".
#pragma once

#include <vector>

#include "tools/beatset/beat_clip.h"

namespace beatset {

[[nodiscard]] std::vector<ClipRecipe> HardSet();

// The tempo the analyser must report for music at `bpm`: the one power-of-two multiple inside
// [80, 160).
[[nodiscard]] double ExpectedLevel(double bpm);

// `truth` moved to the level `ratio` (2: the "and"s added, 1/2: every other beat, the half that
// matches `found` better) so it can be scored against the found beats.
[[nodiscard]] std::vector<double> TruthAtLevel(const std::vector<double>& truth, double ratio,
                                               const std::vector<double>& found);

struct LevelScore {
  double fMeasure = 0.0;    // at the expected level, 70 ms window
  double tempoRatio = 0.0;  // found median tempo over the true median tempo
  double offBeatF = 0.0;    // the same found beats against the expected grid moved half a beat
  [[nodiscard]] bool onTheBeat() const { return fMeasure >= offBeatF; }
};

[[nodiscard]] LevelScore ScoreAtLevel(const std::vector<double>& truth, const std::vector<double>& found);

// 60 / the median gap; 0 for fewer than two beats.
[[nodiscard]] double MedianTempo(const std::vector<double>& beats);

}  // namespace beatset
