// Beat placement: dynamic programming picks the frame sequence that sits on strong onsets while
// keeping each gap close to the tempo's period; a kick check then makes sure the grid is on the
// beat and not on the "and". BeatTracker runs it along the song, a frame at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "songs/beat_chain.h"
#include "songs/beat_tempo.h"
#include "songs/onset_envelope.h"

namespace vok::songs {

struct BeatTrackerSettings {
  // How hard a gap away from the period is punished. The onset scores run to tens, so a loose
  // tracker drifts onto every strong off-beat hit; this keeps a steady song's gaps within a few %.
  double tightness = 400.0;
  double offBeatMargin = 1.15;  // the half-shifted grid must beat the current one by this much
  double trimFraction = 0.5;    // leading and trailing beats weaker than this are dropped
};

class BeatTracker {
 public:
  static constexpr std::size_t kWholeSong = BeatChain::kWholeSong;

  // `longestPeriod` bounds every period pushed; beats are committed `lag` frames behind the newest
  // (kWholeSong: at Finish), and the tracker holds about that many frames.
  BeatTracker(const BeatTrackerSettings& settings, double longestPeriod, std::size_t lag);

  // The next envelope frame: its beat and kick strengths and the beat period there.
  void Push(float strength, float kick, double period);
  // Beat positions in (fractional) envelope frames, ascending. Empty for no onsets.
  [[nodiscard]] std::vector<double> Finish();

 private:
  struct Frame {
    float strength = 0.0f, kick = 0.0f;
    double period = 0.0, local = 0.0;
  };
  // What the end trim and the phase check need of a committed beat, read while its frames are held.
  struct Beat {
    long frame = 0;
    double local = 0.0;          // its onset score
    double onKick = 0.0;         // the kick peak at it
    double position = 0.0;       // refined on the strength
    double offKick = 0.0;        // the kick peak half way to the next beat
    double shiftedMid = -1.0;    // the next beat of a grid half a beat later; -1: none
    double shiftedFront = -1.0;  // half a gap before this beat, on the later grid
    double shiftedBack = -1.0;   // half a gap after this beat, on the later grid
  };

  [[nodiscard]] const Frame& At(long frame) const;
  [[nodiscard]] Frame& At(long frame);
  [[nodiscard]] long Newest() const { return count_ - 1; }
  void ScoreLocal(long frame, long end);
  void AddBeats(const std::vector<long>& frames);
  void AddBeat(long frame);
  [[nodiscard]] double KickPeak(double frame, double radius) const;
  [[nodiscard]] double KickScore(long frame, const std::vector<double>& kernel) const;
  [[nodiscard]] double Shifted(double frame, double period) const;
  [[nodiscard]] double Refine(double frame) const;
  void TrimWeakEnds(std::size_t& first, std::size_t& end) const;

  BeatTrackerSettings settings_;
  BeatChain chain_;
  long delay_;  // frames of look-ahead the onset score needs
  std::size_t capacity_;
  std::vector<Frame> frames_;  // a ring
  long count_ = 0;
  long scored_ = 0;  // frames handed to the chain
  bool ended_ = false;
  std::vector<long> committed_;  // scratch
  double kernelPeriod_ = -1.0;
  std::vector<double> kernel_;  // the onset blur at kernelPeriod_
  // The output's own size, a beat every period; a deque grows without copying what it holds.
  std::deque<Beat> beats_;
};

// The whole song at once (tests and tools). Beat positions in envelope frames, each gap near the
// tempo's period at that point of the song; empty for no tempo or no onsets.
[[nodiscard]] std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope,
                                                  const std::vector<float>& strength, const TempoCurve& tempo,
                                                  const BeatTrackerSettings& settings = {});
// The same at one steady tempo; empty for bpm <= 0.
[[nodiscard]] std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope,
                                                  const std::vector<float>& strength, double bpm,
                                                  const BeatTrackerSettings& settings = {});

}  // namespace vok::songs
