// The metrical level and phase the analyser picks on generated grooves: every tempo from 55 to
// 210 BPM tracked once inside 80-160 BPM, on the beat (not the "and") with swing, syncopation and
// without a kick; steady gaps on steady music; a tempo change followed within four beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "songs/beat_analyser.h"
#include "songs/beat_f_measure.h"
#include "tools/beatset/hard_set.h"

namespace {

using beatset::ClipRecipe;
using beatset::Drums;

struct LevelCase {
  ClipRecipe clip;
  double level;  // the tempo ratio the analyser must choose
};

double WorstGapDeviation(const std::vector<double>& beats) {
  const double median = 60.0 / beatset::MedianTempo(beats);
  double worst = 0.0;
  for (size_t i = 1; i < beats.size(); ++i)
    worst = std::max(worst, std::abs((beats[i] - beats[i - 1]) / median - 1.0));
  return worst;
}

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.clip.name << " at " << c.clip.bpm << " BPM";
}

class MetricalLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(MetricalLevel, TracksOneLevelInsideTheOctaveOnTheBeatAndSteadily) {
  const auto& [recipe, level] = GetParam();
  const auto clip = beatset::RenderClip(recipe);
  const auto analysis = vok::songs::BeatAnalyser().Analyse(clip.Mono(), clip.audio.sampleRate);
  ASSERT_GT(analysis.beats.size(), 8u);
  const auto score = beatset::ScoreAtLevel(clip.beats, analysis.beats);
  EXPECT_NEAR(score.tempoRatio, level, 0.01 * level);
  EXPECT_GE(analysis.bpm, 80.0);
  EXPECT_LT(analysis.bpm, 160.0);
  EXPECT_NEAR(analysis.bpm, beatset::MedianTempo(analysis.beats), 0.01 * analysis.bpm)
      << "the reported tempo is not the one the beats keep";
  EXPECT_GE(score.fMeasure, 0.95);
  EXPECT_TRUE(score.onTheBeat()) << "on the \"and\": F there " << score.offBeatF;
  EXPECT_LE(WorstGapDeviation(analysis.beats), 0.10);
}

// tempo, swing and kick (or none) are what the cases vary; the drums around them are plain.
const LevelCase kCases[] = {
    {{.name = "Slow60Double", .bpm = 60, .seconds = 14}, 2.0},
    {{.name = "Slow75FourOnTheFloor", .bpm = 75, .drums = Drums::FOUR, .seconds = 12}, 2.0},
    {{.name = "Fast165ThreeThreeTwo", .bpm = 165, .drums = Drums::TRESILLO, .seconds = 12}, 0.5},
    {{.name = "Fast190Half", .bpm = 190, .seconds = 12}, 0.5},
    {{.name = "Fast210FourOnTheFloor", .bpm = 210, .drums = Drums::FOUR, .seconds = 12}, 0.5},
    {{.name = "SwungSixteenths100",
      .bpm = 100,
      .hatsPerBeat = 4,
      .swing = 1.0 / 3.0,
      .seconds = 12,
      .hatGain = 3.5f},
     1.0},
    {{.name = "Shuffle124", .bpm = 124, .hatsPerBeat = 2, .swing = 1.0 / 3.0, .seconds = 12}, 1.0},
    {{.name = "SyncopatedSwing88",
      .bpm = 88,
      .drums = Drums::SYNCOPATED,
      .hatsPerBeat = 4,
      .swing = 0.25,
      .seconds = 12},
     1.0},
    {{.name = "NoKick96", .bpm = 96, .drums = Drums::NO_KICK, .seconds = 12}, 1.0},
    {{.name = "NoKickSwung132",
      .bpm = 132,
      .drums = Drums::NO_KICK,
      .hatsPerBeat = 4,
      .swing = 0.3,
      .seconds = 12,
      .hatGain = 3.0f},
     1.0},
    {{.name = "OneDrop84",
      .bpm = 84,
      .drums = Drums::ONE_DROP,
      .hatsPerBeat = 4,
      .swing = 0.2,
      .seconds = 12},
     1.0},
    {{.name = "OneDrop150Loose", .bpm = 150, .drums = Drums::ONE_DROP, .seconds = 12, .jitterMs = 6}, 1.0},
    {{.name = "LoudOffBeat128", .bpm = 128, .drums = Drums::OFF_BEAT, .seconds = 12}, 1.0},
};

INSTANTIATE_TEST_SUITE_P(GeneratedGrooves, MetricalLevel, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LevelCase>& info) { return info.param.clip.name; });

TEST(MetricalLevel, TempoChangeIsFollowedWithinFourBeats) {
  const ClipRecipe recipe{.name = "change", .bpm = 100, .seconds = 22, .changeAt = 10, .changedBpm = 125};
  const auto clip = beatset::RenderClip(recipe);
  const auto analysis = vok::songs::BeatAnalyser().Analyse(clip.Mono(), clip.audio.sampleRate);
  const double followedBy = recipe.changeAt + 4 * 60.0 / recipe.changedBpm;
  std::vector<double> before, after, foundBefore, foundAfter;
  for (double t : clip.beats) {
    if (t < recipe.changeAt) before.push_back(t);
    if (t >= followedBy) after.push_back(t);
  }
  for (double t : analysis.beats) {
    if (t < recipe.changeAt) foundBefore.push_back(t);
    if (t >= followedBy - 0.035) foundAfter.push_back(t);
  }
  // Before the change and from the fourth new beat on, every beat is found and none is made up.
  EXPECT_EQ(vok::songs::ScoreBeats(before, foundBefore).fMeasure, 1.0);
  EXPECT_EQ(vok::songs::ScoreBeats(after, foundAfter).fMeasure, 1.0);
}

}  // namespace
