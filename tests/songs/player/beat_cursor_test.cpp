// BeatCursor: every beat and half-beat raised exactly once per pass, in time order, whatever the
// steps the clock takes, and a new pass starting from its first beat after the song-ended event.
#include "songs/beat_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vok::songs {
namespace {

// A two-second song: beats at 0.5, 1.0, 1.5 and half-beats between them.
BeatAnalysis TwoSecondSong() {
  BeatAnalysis analysis;
  analysis.bpm = 120;
  analysis.beats = {0.5, 1.0, 1.5};
  // Each half-beat belongs to the beat before it: 0.75 is owned by beat 0 and 1.25 by beat 1,
  // which is why a pass reads S0x1 and S1x1.
  analysis.subBeats = {0.75, 1.25};
  return analysis;
}
constexpr double kLength = 2.0;

// Writes "B<index>", "S<owner index>" and "END", so a whole run reads as one string.
struct Recorder : BeatCursor::Sink {
  std::vector<std::string> events;
  std::function<void()> onEnd;
  void Beat(const application::BeatRecord& beat) override {
    events.push_back("B" + std::to_string(beat.index));
  }
  void SubBeat(const application::BeatRecord& beat, int count) override {
    events.push_back("S" + std::to_string(beat.index) + "x" + std::to_string(count));
  }
  void SongEnded() override {
    events.push_back("END");
    if (onEnd) onEnd();
  }
};

// The events of one whole pass of TwoSecondSong in time order, without the END that comes only
// when the clock moves into the next pass.
std::vector<std::string> Pass() {
  return {"B0", "S0x1", "B1", "S1x1", "B2"};
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(BeatCursor, RaisesEachBeatOncePerPassWhateverTheSteps) {
  const BeatAnalysis analysis = TwoSecondSong();
  struct Case {
    const char* name;
    std::vector<double> steps;  // seconds the clock moves each frame
  };
  // The three step lists differ in rhythm but each add up to between 5.6 and 6.0 seconds, so one
  // expected string serves them all. The zero steps call Advance again at an unchanged time, which
  // must raise nothing new.
  const Case cases[] = {
      {"sixtieths", std::vector<double>(350, 1.0 / 60)},
      {"uneven", {0.013, 0.2, 0.001, 0.31, 0.05, 0.5, 0.002, 0.7, 0.3, 0.9, 0.024, 0.4, 0.6, 0.9, 0.1, 0.7}},
      {"standing still", {0.3, 0, 0, 0.5, 0, 0.7, 0, 0, 0.6, 0.1, 0, 0.8, 0.6, 0.9, 0.6, 0.6}},
  };
  for (const Case& c : cases) {
    BeatCursor cursor;
    cursor.SetAnalysis(&analysis, kLength, 0, 0);
    Recorder sink;
    double clock = 0;
    for (double step : c.steps) {
      clock += step;
      // The cast drops the fraction, giving the pass number; the remainder is the place in that
      // pass. A clock of 2.076 becomes pass 1 at 0.076.
      const long pass = static_cast<long>(clock / kLength);
      cursor.Advance(pass, clock - pass * kLength, 0, sink);
    }
    // The third pass has its last beat at 4.0 + 1.5 = 5.5 and would end at 6.0, so a clock between
    // these bounds has raised three full passes and exactly two ENDs.
    ASSERT_GE(clock, 5.6) << c.name;
    ASSERT_LT(clock, 6.0) << c.name;
    EXPECT_EQ(sink.events, Join({Pass(), {"END"}, Pass(), {"END"}, Pass()})) << c.name;
  }
}

TEST(BeatCursor, LookaheadRaisesABeatEarlyButNeverTwice) {
  const BeatAnalysis analysis = TwoSecondSong();
  BeatCursor cursor;
  cursor.SetAnalysis(&analysis, kLength, 0, 0);
  Recorder sink;
  // With the lookahead the cursor reaches 0.49 + 0.02 = 0.51, past the beat at 0.5. The next call
  // passes 0.5 on the clock itself and must stay silent.
  cursor.Advance(0, 0.49, 0.02, sink);
  EXPECT_EQ(sink.events, std::vector<std::string>{"B0"});
  cursor.Advance(0, 0.51, 0.02, sink);
  EXPECT_EQ(sink.events, std::vector<std::string>{"B0"});
}

TEST(BeatCursor, AJumpOverWholePassesStillEndsEachPass) {
  const BeatAnalysis analysis = TwoSecondSong();
  BeatCursor cursor;
  cursor.SetAnalysis(&analysis, kLength, 0, 0);
  Recorder sink;
  cursor.Advance(0, 0.6, 0, sink);
  // One call goes from 0.6 in pass 0 to 0.6 in pass 2, so it owes the rest of pass 0, all of pass
  // 1 and the first beat of pass 2, with an END at each crossing.
  cursor.Advance(2, 0.6, 0, sink);
  EXPECT_EQ(sink.events, Join({{"B0"}, {"S0x1", "B1", "S1x1", "B2", "END"}, Pass(), {"END", "B0"}}));
}

TEST(BeatCursor, RestartFromTheSongEndedEventStartsTheNewPassAtItsTop) {
  // The game's song-ended handler plays the song again, which resets the cursor.
  const BeatAnalysis analysis = TwoSecondSong();
  BeatCursor cursor;
  cursor.SetAnalysis(&analysis, kLength, 0, 0);
  Recorder sink;
  // Reset runs inside the SongEnded callback, while Advance is still working towards pass 1.
  // Advance must then stop, or it would play through pass 0 again and raise another END.
  sink.onEnd = [&] { cursor.Reset(0, 0); };
  cursor.Advance(0, 1.9, 0, sink);
  cursor.Advance(1, 0.1, 0, sink);
  // The clock restarted too: pass 0 again.
  cursor.Advance(0, 0.6, 0, sink);
  EXPECT_EQ(sink.events, Join({Pass(), {"END", "B0"}}));
}

TEST(BeatCursor, AnalysisArrivingMidSongSkipsTheBeatsAlreadyHeard) {
  const BeatAnalysis analysis = TwoSecondSong();
  BeatCursor cursor;
  Recorder sink;
  cursor.Advance(0, 1.1, 0, sink);  // no analysis yet: nothing
  // The last two arguments give the pass and time already reached. The events at 0.5, 0.75 and 1.0
  // lie behind 1.1, so the first one raised is the half-beat at 1.25.
  cursor.SetAnalysis(&analysis, kLength, 0, 1.1);
  cursor.Advance(0, 1.6, 0, sink);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"S1x1", "B2"}));
}

TEST(BeatCursor, BeatRecordsCarryTheGapToTheNextBeatAndTheTempo) {
  BeatAnalysis analysis = TwoSecondSong();
  // The uneven last gap tells measured lengths from tempo lengths: beat 1 lasts 1.6 - 1.0 = 0.6,
  // while beat 2 has no successor and gets 60 / 120 = 0.5.
  analysis.beats = {0.5, 1.0, 1.6};
  BeatCursor cursor;
  cursor.SetAnalysis(&analysis, kLength, 0, 0);
  struct : BeatCursor::Sink {
    std::vector<application::BeatRecord> beats;
    void Beat(const application::BeatRecord& beat) override { beats.push_back(beat); }
    void SubBeat(const application::BeatRecord&, int) override {}
    void SongEnded() override {}
  } sink;
  cursor.Advance(0, 1.9, 0, sink);
  ASSERT_EQ(sink.beats.size(), 3u);
  EXPECT_NEAR(sink.beats[0].length, 0.5, 1e-6);
  EXPECT_NEAR(sink.beats[1].length, 0.6, 1e-6);
  EXPECT_NEAR(sink.beats[2].length, 0.5, 1e-6) << "the last beat falls back to the tempo";
  EXPECT_FLOAT_EQ(sink.beats[2].bpm, 120);
  EXPECT_DOUBLE_EQ(sink.beats[1].time, 1.0);
}

}  // namespace
}  // namespace vok::songs
