// The analyser on synthetic loops: right tempo without octave errors, beats on the beat even when
// the "and" is louder, and quiet failure on input with no beat in it.
#include "songs/beat_analyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/audio/audio_decoder.h"
#include "songs/beat_f_measure.h"
#include "tests/songs/beats/synthetic_loop.h"

namespace {

using beats_test::Groove;
using vok::songs::BeatAnalyser;
using vok::songs::ScoreBeats;

// One groove at one tempo. The tests below expect the analyser to find this bpm again from the
// samples alone.
struct LoopCase {
  Groove groove;
  double bpm;
};

class BeatAnalyserOnLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(BeatAnalyserOnLoops, FindsTempoWithinTwoPercentAndEveryBeat) {
  const auto [groove, bpm] = GetParam();
  // The loop carries its own true beat times, which serve as the reference for scoring.
  const auto loop = beats_test::MakeLoop(groove, bpm, 16.0);
  const auto analysis = BeatAnalyser().Analyse(loop.mono, loop.sampleRate);
  // At 120 bpm this allows 2.4 either way, so an answer of half or double the tempo, 60 or 240,
  // fails.
  EXPECT_NEAR(analysis.bpm, bpm, 0.02 * bpm);
  const auto score = ScoreBeats(loop.beats, analysis.beats);
  // The F-measure joins precision and recall, so beats invented and beats missed both lower it.
  EXPECT_GE(score.fMeasure, 0.95) << "precision " << score.precision << " recall " << score.recall;
  ASSERT_FALSE(analysis.beats.empty());
  // The half-beats sit between the beats, one fewer than them.
  ASSERT_EQ(analysis.subBeats.size(), analysis.beats.size() - 1);
  // Beats at 0.5 s and 1.0 s, for example, need a half-beat at 0.75 s.
  EXPECT_NEAR(analysis.subBeats[0], 0.5 * (analysis.beats[0] + analysis.beats[1]), 1e-9);
}

// Names a case by groove and tempo, such as "OffBeat140". GoogleTest needs these names to be
// unique, and the bpm is cut to a whole number, so 90 and 90.5 of one groove would clash.
std::string CaseName(const testing::TestParamInfo<LoopCase>& info) {
  // Indexed by the enum's value, so the order must match that of Groove.
  static const char* names[] = {"Clicks", "Backbeat", "OffBeat"};
  return std::string(names[static_cast<int>(info.param.groove)]) +
         std::to_string(static_cast<int>(info.param.bpm));
}

INSTANTIATE_TEST_SUITE_P(TempoRange, BeatAnalyserOnLoops,
                         testing::Values(LoopCase{Groove::CLICKS, 90}, LoopCase{Groove::CLICKS, 120},
                                         LoopCase{Groove::CLICKS, 150}, LoopCase{Groove::BACKBEAT, 90},
                                         LoopCase{Groove::BACKBEAT, 96}, LoopCase{Groove::BACKBEAT, 108},
                                         LoopCase{Groove::BACKBEAT, 128}, LoopCase{Groove::BACKBEAT, 150},
                                         LoopCase{Groove::OFF_BEAT, 90}, LoopCase{Groove::OFF_BEAT, 120},
                                         LoopCase{Groove::OFF_BEAT, 140}, LoopCase{Groove::OFF_BEAT, 150}),
                         CaseName);

TEST(BeatAnalyser, ClickBeatsLandWithinTenMilliseconds) {
  const auto loop = beats_test::MakeLoop(Groove::CLICKS, 120, 10.0);
  const auto analysis = BeatAnalyser().Analyse(loop.mono, loop.sampleRate);
  // The third argument tightens the matching window to 10 ms.
  const auto score = ScoreBeats(loop.beats, analysis.beats, 0.010);
  EXPECT_GE(score.fMeasure, 0.95);
}

TEST(BeatAnalyser, SilentLeadInAndTailGetNoBeats) {
  auto loop = beats_test::MakeLoop(Groove::BACKBEAT, 120, 12.0, 3.0);
  // Adds four seconds of zeros at the end, as four times the sample rate.
  loop.mono.resize(loop.mono.size() + 4 * loop.sampleRate, 0.0f);
  const auto analysis = BeatAnalyser().Analyse(loop.mono, loop.sampleRate);
  ASSERT_FALSE(analysis.beats.empty());
  // A beat placed in the silence would lie well outside this margin of 70 ms around the first and
  // last true beats.
  EXPECT_GT(analysis.beats.front(), loop.beats.front() - 0.07);
  EXPECT_LT(analysis.beats.back(), loop.beats.back() + 0.07);
  EXPECT_GE(ScoreBeats(loop.beats, analysis.beats).fMeasure, 0.95);
}

TEST(BeatAnalyser, SilenceGivesNoBeats) {
  const std::vector<float> silence(44100 * 5, 0.0f);
  const auto analysis = BeatAnalyser().Analyse(silence, 44100);
  // Zero is the answer for no tempo found, so it can be compared exactly.
  EXPECT_EQ(analysis.bpm, 0.0);
  EXPECT_TRUE(analysis.beats.empty());
  EXPECT_TRUE(analysis.subBeats.empty());
}

TEST(BeatAnalyser, InputTooShortOrWithoutRateGivesNoBeats) {
  const auto loop = beats_test::MakeLoop(Groove::BACKBEAT, 120, 1.5);
  EXPECT_TRUE(BeatAnalyser().Analyse(loop.mono, loop.sampleRate).beats.empty());
  EXPECT_TRUE(BeatAnalyser().Analyse({}, 44100).beats.empty());
  // Longer than the loop above, to test the missing rate apart from the short length.
  const auto longer = beats_test::MakeLoop(Groove::BACKBEAT, 120, 4.0);
  EXPECT_TRUE(BeatAnalyser().Analyse(longer.mono, 0).beats.empty());
}

TEST(BeatAnalyser, WorksAtOtherSampleRates) {
  // Every other sample of a 44.1 kHz loop is a 22.05 kHz loop: crude, but the drums survive.
  const auto loop = beats_test::MakeLoop(Groove::BACKBEAT, 108, 12.0);
  std::vector<float> half;
  for (size_t i = 0; i < loop.mono.size(); i += 2) half.push_back(loop.mono[i]);
  // The rate is halved along with the samples, which keeps the time of each drum: sample i at
  // 22050 Hz falls where sample 2i did at 44100 Hz.
  const auto analysis = BeatAnalyser().Analyse(half, loop.sampleRate / 2);
  EXPECT_NEAR(analysis.bpm, 108, 0.02 * 108);
  EXPECT_GE(ScoreBeats(loop.beats, analysis.beats).fMeasure, 0.95);
}

TEST(BeatAnalyser, ASongReadStereoFindsWhatItsMonoCopyFinds) {
  // The song player hands the analyser the decoded stereo song; it folds the channels as it reads.
  const auto loop = beats_test::MakeLoop(Groove::BACKBEAT, 112, 8.0);
  engine::PcmBuffer stereo;
  stereo.sampleRate = loop.sampleRate;
  stereo.channels = 2;
  for (size_t i = 0; i < loop.mono.size(); ++i) {
    // Unequal channels: a fold that read one channel only would find other beats.
    stereo.samples.push_back(engine::ToSample(1.5f * loop.mono[i]));
    // Averaged, a pair gives the full sample at every third place and half of it elsewhere, which
    // matches neither channel alone.
    stereo.samples.push_back(engine::ToSample(0.5f * loop.mono[i] * (i % 3 == 0 ? 1.0f : -1.0f)));
  }
  const auto fromCopy = BeatAnalyser().Analyse(engine::ToMono(stereo), stereo.sampleRate);
  const auto folded = BeatAnalyser().Analyse(stereo);
  ASSERT_FALSE(fromCopy.beats.empty());
  // Exact equality is meant: folding while reading must give the same numbers as folding
  // beforehand.
  EXPECT_EQ(folded.beats, fromCopy.beats);
  EXPECT_EQ(folded.bpm, fromCopy.bpm);
}

TEST(BeatAnalyser, ConcurrentAnalysesMatchSequentialOnes) {
  // The game analyses on a worker while the next song may already be decoding: no shared state.
  const auto a = beats_test::MakeLoop(Groove::BACKBEAT, 100, 8.0);
  const auto b = beats_test::MakeLoop(Groove::OFF_BEAT, 140, 8.0);
  // Both threads share this one const object, so state kept inside it between calls could show up
  // as differing beats.
  const BeatAnalyser analyser;
  const auto aAlone = analyser.Analyse(a.mono, a.sampleRate);
  const auto bAlone = analyser.Analyse(b.mono, b.sampleRate);
  vok::songs::BeatAnalysis aTogether, bTogether;
  // Each thread writes to its own result, and both are joined before the results are read, so the
  // test itself adds no race.
  std::thread first([&] { aTogether = analyser.Analyse(a.mono, a.sampleRate); });
  std::thread second([&] { bTogether = analyser.Analyse(b.mono, b.sampleRate); });
  first.join();
  second.join();
  EXPECT_EQ(aTogether.beats, aAlone.beats);
  EXPECT_EQ(bTogether.beats, bAlone.beats);
}

}  // namespace
