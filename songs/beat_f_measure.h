// BeatFMeasure: the standard score of a beat tracker against true beats, each found beat matching
// at most one true beat within a tolerance window (70 ms by convention).
#pragma once

#include <vector>

namespace vok::songs {

struct BeatScore {
  double precision = 0.0;
  double recall = 0.0;
  double fMeasure = 0.0;
  int matched = 0;
};

// Both lists in seconds, any order. No true and no found beats scores 1 (nothing was missed or
// made up); one list empty and the other not scores 0.
[[nodiscard]] BeatScore ScoreBeats(std::vector<double> reference, std::vector<double> estimated,
                                   double window = 0.07);

}  // namespace vok::songs
