// Tempo estimate: the beat period, inside one octave of tempo (80-160 BPM, so every song has exactly
// one metrical level there), that best explains the onset strength's autocorrelation at the period,
// its multiples and its half. It reads the strength curve of songs/onset_strength.h.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "songs/onset_strength.h"

namespace vok::songs {

// One octave, half-open: a tempo outside it is tracked at double or half time until it falls in.
struct TempoRange {
  double minBpm = 80.0;
  double maxBpm = 160.0;
};

// The beat period along the song, one value per block of envelope frames: steady unless the music
// clearly changes tempo.
struct TempoCurve {
  std::size_t blockFrames = 0;
  std::vector<double> periods;  // envelope frames per beat, one per block; empty: no tempo

  [[nodiscard]] bool empty() const { return periods.empty(); }
  [[nodiscard]] double PeriodAt(std::size_t frame) const;
};

// The song's one tempo in BPM, with sub-frame precision; 0 when the strength is flat (silence) or
// too short to hold a few bars of the slowest tempo.
[[nodiscard]] double EstimateTempo(const std::vector<float>& strength, double frameRate,
                                   const TempoRange& range = {});

// The tempo block by block (a few seconds each), chosen as one path through the blocks so that a
// tempo change costs something and noise in one block does not move the beat. The whole curve at
// once; TempoFollower gives the same along the song.
[[nodiscard]] TempoCurve EstimateTempoCurve(const std::vector<float>& strength, double frameRate,
                                            const TempoRange& range = {});

// The tempo curve read a strength value at a time. A block's period is settled once the path has
// run `settleBlocks` blocks past it, so it holds a fixed number of blocks whatever the song's length;
// kWholeSong settles nothing before Finish and gives EstimateTempoCurve's path.
class TempoFollower {
 public:
  static constexpr std::size_t kWholeSong = static_cast<std::size_t>(-1);

  TempoFollower(double frameRate, const TempoRange& range, std::size_t settleBlocks);

  [[nodiscard]] std::size_t BlockFrames() const { return blockFrames_; }
  void Push(float strength);
  // The song ended: every block left is settled.
  void Finish();
  // The next settled block's period (envelope frames per beat), in block order.
  [[nodiscard]] std::optional<double> TakePeriod();
  // After Finish: whether the song had a tempo at all (long enough, not flat, some beat).
  [[nodiscard]] bool Found() const;

 private:
  struct Lags {
    int shortest = 0, longest = 0;
    [[nodiscard]] int Deepest() const { return 4 * longest + 2; }
  };

  void Detrended(float x);
  void CorrelateBlock(std::size_t block, std::size_t available);
  void ScoreWindow(std::size_t window, std::size_t blocks);
  void Settle(std::size_t upTo);
  [[nodiscard]] const std::vector<double>& BlockAc(std::size_t block) const;

  bool valid_ = false;
  Lags lags_;
  std::size_t settleBlocks_;
  std::size_t blockFrames_ = 1;
  int radius_ = 1;  // of the detrending mean
  // Raw strength around the frame being detrended, and its running sum.
  std::vector<float> raw_;
  std::size_t rawCount_ = 0;
  double rawSum_ = 0.0;
  std::size_t detrendedCount_ = 0;
  std::vector<float> detrended_;              // a ring of a block and the deepest lag
  std::vector<std::vector<double>> blockAc_;  // a ring of the last few blocks' correlations
  std::size_t blocksDone_ = 0;
  std::size_t windowsDone_ = 0;
  // Windows not settled yet: their correlation and the path's back-links into them.
  std::deque<std::vector<double>> windowAc_;
  std::deque<std::vector<int>> back_;
  std::size_t firstOpen_ = 0;  // the first window not settled
  std::vector<double> total_;
  std::deque<double> settled_;
  bool anyBeat_ = false;
  bool finished_ = false;
  RunningSpread spread_;
};

}  // namespace vok::songs
