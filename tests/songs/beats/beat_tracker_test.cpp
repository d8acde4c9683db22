// The tracker's parts on their own: a plain flux tracker falls for loud off-beats and the kick
// check pulls it back; the tempo estimate avoids octave errors; the JSON is what scripts read.
#include "songs/beat_tracker.h"

#include <gtest/gtest.h>

#include "songs/beat_analysis.h"
#include "songs/beat_f_measure.h"
#include "songs/beat_tempo.h"
#include "songs/onset_envelope.h"
#include "songs/onset_strength.h"
#include "tests/songs/beats/synthetic_loop.h"

namespace {

using beats_test::Groove;
using namespace vok::songs;

std::vector<double> ToSeconds(const OnsetEnvelope& envelope, const std::vector<double>& frames) {
  std::vector<double> seconds;
  for (double f : frames) seconds.push_back(envelope.TimeOf(f));
  return seconds;
}

TEST(BeatTracker, KickCheckMovesAPlainTrackerOffTheAnd) {
  for (double bpm : {96.0, 128.0, 150.0}) {
    const auto loop = beats_test::MakeLoop(Groove::OFF_BEAT, bpm, 14.0);
    const auto envelope = ComputeOnsetEnvelope(loop.mono, loop.sampleRate);
    // All bands alike, no kick weighting: the hats and bass win and the grid sits on the "and".
    BeatTrackerSettings plain;
    plain.offBeatMargin = 1e9;
    const auto fooled = ToSeconds(envelope, PlaceBeatFrames(envelope, envelope.full, bpm, plain));
    EXPECT_LT(ScoreBeats(loop.beats, fooled).fMeasure, 0.1) << bpm << " BPM: the trap did not spring";
    const auto checked = ToSeconds(envelope, PlaceBeatFrames(envelope, envelope.full, bpm));
    EXPECT_GE(ScoreBeats(loop.beats, checked).fMeasure, 0.95) << bpm << " BPM";
  }
}

TEST(BeatTracker, NoTempoOrNoOnsetsGivesNoBeats) {
  const auto loop = beats_test::MakeLoop(Groove::BACKBEAT, 120, 6.0);
  const auto envelope = ComputeOnsetEnvelope(loop.mono, loop.sampleRate);
  EXPECT_TRUE(PlaceBeatFrames(envelope, envelope.full, 0.0).empty());
  EXPECT_TRUE(PlaceBeatFrames(OnsetEnvelope{}, {}, 120.0).empty());
  // A strength of the wrong length is a caller's mistake, refused rather than read past.
  EXPECT_TRUE(PlaceBeatFrames(envelope, std::vector<float>(10, 1.0f), 120.0).empty());
}

TEST(BeatTempo, CombPicksTheTempoNotItsOctaves) {
  // Kick-snare patterns repeat every two beats and hats every half beat: both octaves are strong
  // in the autocorrelation and must still lose.
  for (double bpm : {90.0, 100.0, 120.0, 135.0, 150.0}) {
    const auto loop = beats_test::MakeLoop(Groove::BACKBEAT, bpm, 12.0);
    const auto envelope = ComputeOnsetEnvelope(loop.mono, loop.sampleRate);
    EXPECT_NEAR(EstimateTempo(BeatStrength(envelope), envelope.frameRate), bpm, 0.02 * bpm);
  }
}

TEST(BeatTempo, FlatOrShortStrengthHasNoTempo) {
  EXPECT_EQ(EstimateTempo(std::vector<float>(5000, 0.0f), 172.0), 0.0);
  EXPECT_EQ(EstimateTempo(std::vector<float>(5000, 1.0f), 172.0), 0.0);
  EXPECT_EQ(EstimateTempo(std::vector<float>(100, 1.0f), 172.0), 0.0);
  EXPECT_EQ(EstimateTempo(std::vector<float>(5000, 1.0f), 0.0), 0.0);
}

TEST(BeatAnalysisJson, WritesTempoAndBeatsToTheMillisecond) {
  EXPECT_EQ(BeatAnalysisToJson({120.0, {0.5, 1.0004, 1.4996}, {0.75}}),
            R"({"bpm":120.000,"beats":[0.500,1.000,1.500]})");
  EXPECT_EQ(BeatAnalysisToJson({}), R"({"bpm":0.000,"beats":[]})");
}

}  // namespace
