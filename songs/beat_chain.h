// BeatChain: the beat placement's dynamic programme run along the song. Each frame scores the best
// chain of beats ending there (its onsets less the cost of gaps away from the period); beats are
// committed once they lie a fixed lag behind the newest frame on the chain that ends best among the
// frames a next beat can still follow, so only that lag of scores and back-links is held.
#pragma once

#include <cstddef>
#include <vector>

namespace vok::songs {

class BeatChain {
 public:
  static constexpr std::size_t kWholeSong = static_cast<std::size_t>(-1);

  // `longestPeriod` bounds every period pushed; `lag` in frames, kWholeSong commits only at Finish
  // (the chain of the whole song at once).
  BeatChain(double tightness, double longestPeriod, std::size_t lag);

  // The next frame's onset score (>= 0) and the beat period there; beats it commits are appended
  // to `committed`, ascending and after every beat committed before.
  void Push(double local, double period, std::vector<long>& committed);

  // The song ended. Its best chain ends at `end`: the caller drops committed beats after it (the
  // chain only carried on there over silence), then appends `rest`.
  struct Ending {
    long end = -1;
    std::vector<long> rest;
  };
  [[nodiscard]] Ending Finish();

 private:
  struct Gaps {
    double period = -1.0;
    int nearest = 1, farthest = 1;
    std::vector<double> penalty;  // by gap, from half to twice the period
  };

  void SetPeriod(double period);
  [[nodiscard]] std::size_t Slot(long frame) const;
  [[nodiscard]] bool Held(long frame) const;
  // Whether the chain back from `frame` passes through `beat` (any chain does through -1).
  [[nodiscard]] bool Connects(long frame, long beat) const;
  // The first frame from `first` on holding the best score among those whose chain passes through
  // the last committed beat; -1 for none.
  [[nodiscard]] long BestConnected(long first) const;
  void Commit(std::vector<long>& committed);
  // The chain from `from` back to the last committed beat, ascending, at most `upTo`.
  [[nodiscard]] std::vector<long> TraceBack(long from, long upTo) const;

  double tightness_;
  std::size_t lag_;
  std::size_t capacity_;  // frames held
  std::vector<double> cumulative_;
  std::vector<long> backlink_;
  long newest_ = -1;
  long best_ = -1;  // the first frame holding the highest score so far
  double bestScore_ = 0.0;
  long lastCommitted_ = -1;
  std::vector<long> committed_;  // every beat committed, so that Finish can withdraw some
  Gaps gaps_;
};

}  // namespace vok::songs
