// Beat scoring. On a line, matching each true beat to the earliest unused found beat within the
// window is a maximum matching, so a two-pointer sweep gives the same answer as the general
// bipartite matching used by evaluation toolkits.
#include "songs/beat_f_measure.h"

#include <algorithm>
#include <cmath>

namespace vok::songs {

BeatScore ScoreBeats(std::vector<double> reference, std::vector<double> estimated, double window) {
  BeatScore score;
  if (reference.empty() && estimated.empty()) {
    score.precision = score.recall = score.fMeasure = 1.0;
    return score;
  }
  if (reference.empty() || estimated.empty()) return score;
  std::sort(reference.begin(), reference.end());
  std::sort(estimated.begin(), estimated.end());
  size_t e = 0;
  for (double truth : reference) {
    while (e < estimated.size() && estimated[e] < truth - window) ++e;
    if (e < estimated.size() && std::abs(estimated[e] - truth) <= window) {
      ++score.matched;
      ++e;
    }
  }
  score.precision = static_cast<double>(score.matched) / estimated.size();
  score.recall = static_cast<double>(score.matched) / reference.size();
  const double sum = score.precision + score.recall;
  score.fMeasure = sum > 0.0 ? 2.0 * score.precision * score.recall / sum : 0.0;
  return score;
}

}  // namespace vok::songs
