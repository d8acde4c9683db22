// The set is small on purpose: each clip is one way a tracker goes wrong on real music.
#include "tools/beatset/hard_set.h"

#include <algorithm>
#include <cmath>

#include "songs/beat_f_measure.h"

namespace beatset {

// Fields a recipe leaves out keep the ClipRecipe defaults, so swing16_100 is a 16-second BACKBEAT.
// The names must stay distinct, because the beatset tool turns them into file names.
std::vector<ClipRecipe> HardSet() {
  std::vector<ClipRecipe> set;
  auto add = [&](ClipRecipe recipe) { set.push_back(std::move(recipe)); };
  // Slow clips run longer to hold enough beats: at 55 BPM, 24 s gives 21 beats where the default
  // 16 s would give 14.
  add({.name = "slow_55", .bpm = 55, .drums = Drums::BACKBEAT, .seconds = 24});
  add({.name = "slow_60", .bpm = 60, .drums = Drums::BACKBEAT, .seconds = 24});
  add({.name = "slow_75", .bpm = 75, .drums = Drums::FOUR});
  add({.name = "fast_165", .bpm = 165, .drums = Drums::BACKBEAT});
  add({.name = "fast_175", .bpm = 175, .drums = Drums::FOUR});
  add({.name = "fast_190", .bpm = 190, .drums = Drums::BACKBEAT});
  add({.name = "fast_210", .bpm = 210, .drums = Drums::FOUR});
  add({.name = "swing16_100", .bpm = 100, .hatsPerBeat = 4, .swing = 1.0 / 3.0});
  add({.name = "swing16_88", .bpm = 88, .drums = Drums::SYNCOPATED, .hatsPerBeat = 4, .swing = 0.25});
  add({.name = "shuffle_124", .bpm = 124, .hatsPerBeat = 2, .swing = 1.0 / 3.0});
  add({.name = "syncopated_112", .bpm = 112, .drums = Drums::SYNCOPATED});
  add({.name = "silent_start_104", .bpm = 104, .seconds = 20, .leadSilence = 4});
  // The true beats have 24 gaps of 0.6 s and 26 of 0.48 s, so MedianTempo reports 125 for this
  // clip. Moving changeAt or the length can tip it to 100.
  add({.name = "tempo_change_100_125", .bpm = 100, .seconds = 28, .changeAt = 14, .changedBpm = 125});
  add({.name = "no_kick_96", .bpm = 96, .drums = Drums::NO_KICK});
  add({.name = "no_kick_140", .bpm = 140, .drums = Drums::NO_KICK, .hatsPerBeat = 4});
  add({.name = "off_beat_128", .bpm = 128, .drums = Drums::OFF_BEAT});
  add({.name = "tresillo_165", .bpm = 165, .drums = Drums::TRESILLO});
  add({.name = "tresillo_120", .bpm = 120, .drums = Drums::TRESILLO, .jitterMs = 8});
  add({.name = "swing16_loud_96", .bpm = 96, .hatsPerBeat = 4, .swing = 1.0 / 3.0, .hatGain = 3.5f});
  add({.name = "swing16_loud_132",
       .bpm = 132,
       .drums = Drums::NO_KICK,
       .hatsPerBeat = 4,
       .swing = 0.3,
       .hatGain = 3.0f});
  add({.name = "one_drop_84", .bpm = 84, .drums = Drums::ONE_DROP, .hatsPerBeat = 4, .swing = 0.2});
  add({.name = "one_drop_150", .bpm = 150, .drums = Drums::ONE_DROP, .jitterMs = 6});
  add({.name = "noise_118", .bpm = 118, .drums = Drums::BACKBEAT, .noise = 0.12f});
  return set;
}

double ExpectedLevel(double bpm) {
  // Doubling would never lift zero or a negative tempo to 80, so the loop below would not end.
  if (bpm <= 0.0) return 0.0;
  while (bpm < 80.0) bpm *= 2.0;
  while (bpm >= 160.0) bpm *= 0.5;
  return bpm;
}

double MedianTempo(const std::vector<double>& beats) {
  if (beats.size() < 2) return 0.0;
  std::vector<double> gaps;
  for (size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
  // Only the middle element needs its sorted place. With an even number of gaps this is the upper
  // of the two middle ones: gaps of 0.5 and 0.6 s give 100 BPM.
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  return 60.0 / gaps[gaps.size() / 2];
}

std::vector<double> TruthAtLevel(const std::vector<double>& truth, double ratio,
                                 const std::vector<double>& found) {
  // Each call moves one factor of two towards 1, so `ratio` must be a power of two; halving and
  // doubling are exact, which makes the equality test reliable. The size check also guarantees a
  // previous beat for the extrapolation below.
  if (truth.size() < 2 || ratio == 1.0) return truth;
  if (ratio > 1.0) {
    std::vector<double> doubled;
    for (size_t i = 0; i < truth.size(); ++i) {
      doubled.push_back(truth[i]);
      // The "and" of the last beat belongs to it as much as the others' do.
      const double next = i + 1 < truth.size() ? truth[i + 1] : 2.0 * truth[i] - truth[i - 1];
      // Beats at 0, 1 and 2 become 0, 0.5, 1, 1.5, 2 and 2.5, the last one from an extrapolated
      // beat at 3.
      doubled.push_back(0.5 * (truth[i] + next));
    }
    return TruthAtLevel(doubled, ratio / 2.0, found);
  }
  std::vector<double> halves[2];
  for (size_t i = 0; i < truth.size(); ++i) halves[i % 2].push_back(truth[i]);
  // Either alternation may be the one the tracker followed, so both halves are taken down to the
  // final level before they are compared. A tie goes to the half that holds the first beat.
  const double f0 = vok::songs::ScoreBeats(TruthAtLevel(halves[0], ratio * 2.0, found), found).fMeasure;
  const double f1 = vok::songs::ScoreBeats(TruthAtLevel(halves[1], ratio * 2.0, found), found).fMeasure;
  return TruthAtLevel(halves[f0 >= f1 ? 0 : 1], ratio * 2.0, found);
}

LevelScore ScoreAtLevel(const std::vector<double>& truth, const std::vector<double>& found) {
  LevelScore score;
  const double trueBpm = MedianTempo(truth);
  if (trueBpm <= 0.0) return score;
  // 55 BPM is expected at 110, a ratio of 2; 190 is expected at 95, a ratio of 0.5.
  const double ratio = ExpectedLevel(trueBpm) / trueBpm;
  const auto reference = TruthAtLevel(truth, ratio, found);
  score.fMeasure = vok::songs::ScoreBeats(reference, found).fMeasure;
  // Measured against the clip's own tempo, not the expected level, so a right answer for a 55 BPM
  // clip reads about 2 here.
  score.tempoRatio = MedianTempo(found) / trueBpm;
  std::vector<double> shifted;
  for (size_t i = 0; i + 1 < reference.size(); ++i)
    shifted.push_back(0.5 * (reference[i] + reference[i + 1]));
  score.offBeatF = vok::songs::ScoreBeats(shifted, found).fMeasure;
  return score;
}

}  // namespace beatset
