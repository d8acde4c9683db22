// The beat score every accuracy figure rests on: one-to-one matching inside the window.
#include "songs/beat_f_measure.h"

#include <gtest/gtest.h>

namespace {

using vok::songs::ScoreBeats;

struct ScoreCase {
  const char* what;
  std::vector<double> reference;
  std::vector<double> estimated;
  double precision, recall, fMeasure;
};

TEST(BeatFMeasure, ScoresMatchHandCountedCases) {
  const std::vector<ScoreCase> cases = {
      {"identical", {1, 2, 3, 4}, {1, 2, 3, 4}, 1, 1, 1},
      {"all within 60 ms", {1, 2, 3, 4}, {1.06, 1.94, 3.05, 3.96}, 1, 1, 1},
      {"just outside the window", {1, 2}, {1.071, 2.08}, 0, 0, 0},
      {"on the off-beat", {1, 2, 3, 4}, {1.5, 2.5, 3.5}, 0, 0, 0},
      {"half the beats found", {1, 2, 3, 4}, {1, 3}, 1, 0.5, 2.0 / 3.0},
      {"double tempo", {1, 2, 3}, {1, 1.5, 2, 2.5, 3}, 0.6, 1, 0.75},
      {"unsorted input", {3, 1, 2}, {2, 3, 1}, 1, 1, 1},
      // Two found beats near one true beat: only one may count.
      {"no double counting", {1, 2}, {0.98, 1.02, 2}, 2.0 / 3.0, 1, 0.8},
      // Greedy matching must not spend a found beat on the wrong neighbour.
      {"crowded", {1.0, 1.1}, {1.04, 1.15}, 1, 1, 1},
      {"nothing to find, nothing found", {}, {}, 1, 1, 1},
      {"nothing found", {1, 2}, {}, 0, 0, 0},
      {"beats in silence", {}, {1, 2}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto score = ScoreBeats(c.reference, c.estimated);
    EXPECT_NEAR(score.precision, c.precision, 1e-9) << c.what;
    EXPECT_NEAR(score.recall, c.recall, 1e-9) << c.what;
    EXPECT_NEAR(score.fMeasure, c.fMeasure, 1e-9) << c.what;
  }
}

TEST(BeatFMeasure, WindowIsAParameter) {
  EXPECT_EQ(ScoreBeats({1, 2}, {1.03, 2.03}, 0.02).fMeasure, 0.0);
  EXPECT_EQ(ScoreBeats({1, 2}, {1.03, 2.03}, 0.05).fMeasure, 1.0);
}

}  // namespace
