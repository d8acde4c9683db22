// The analysis reads a song once and holds a bounded stretch of it: the tempo and the beat chain
// settle a few seconds behind what has been read. Checked against the same analysis holding the
// whole song and deciding at its end, on clips long enough that the bounds are reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "songs/beat_analyser.h"
#include "tools/beatset/hard_set.h"

namespace {

using beatset::ClipRecipe;
using beatset::Drums;
using vok::songs::BeatAnalyser;

BeatAnalyser WholeSong() {
  BeatAnalyser::Settings settings;
  settings.wholeSong = true;
  return BeatAnalyser(settings);
}

void PrintTo(const ClipRecipe& c, std::ostream* os) {
  *os << c.name;
}

class BoundedAnalysis : public testing::TestWithParam<ClipRecipe> {};

// A band's spread is read from what has been heard so far rather than the whole song, so a beat
// may be refined a little differently: within a frame (5.8 ms), well inside the 70 ms the beats
// are scored at. More than that is a chain or a tempo settled wrong.
TEST_P(BoundedAnalysis, FindsTheBeatsOfTheWholeSongAnalysis) {
  const auto clip = beatset::RenderClip(GetParam());
  const auto mono = clip.Mono();
  const auto bounded = BeatAnalyser().Analyse(mono, clip.audio.sampleRate);
  const auto whole = WholeSong().Analyse(mono, clip.audio.sampleRate);
  ASSERT_GT(whole.beats.size(), 20u);
  ASSERT_EQ(bounded.beats.size(), whole.beats.size());
  double worst = 0.0;
  for (std::size_t i = 0; i < whole.beats.size(); ++i)
    worst = std::max(worst, std::abs(bounded.beats[i] - whole.beats[i]));
  EXPECT_LE(worst, 0.006);
  EXPECT_NEAR(bounded.bpm, whole.bpm, 0.01 * whole.bpm);
}

// Fast music at half time holds two chains a beat apart that take turns at the top; committing
// from both would put beats at full time into a half-time grid.
const ClipRecipe kClips[] = {
    {.name = "Backbeat120", .bpm = 120, .seconds = 40},
    {.name = "HalfTime175", .bpm = 175, .drums = Drums::FOUR, .seconds = 16},
    {.name = "Slow60", .bpm = 60, .seconds = 45},
    {.name = "SwungSixteenths100", .bpm = 100, .hatsPerBeat = 4, .swing = 1.0 / 3.0, .seconds = 40},
    {.name = "QuietStart104", .bpm = 104, .seconds = 40, .leadSilence = 8},
    {.name = "TempoChange100To125", .bpm = 100, .seconds = 44, .changeAt = 22, .changedBpm = 125},
    {.name = "NoKick96", .bpm = 96, .drums = Drums::NO_KICK, .seconds = 40},
};

INSTANTIATE_TEST_SUITE_P(Clips, BoundedAnalysis, testing::ValuesIn(kClips),
                         [](const auto& info) { return info.param.name; });

}  // namespace
