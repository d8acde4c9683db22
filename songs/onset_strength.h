// Onset strengths: the envelope's bands weighed into the one curve each step of the tracker reads.
// Each band is scaled to unit spread first, so loudness and band width do not tip the balance.
#pragma once

#include <vector>

#include "songs/onset_envelope.h"

namespace vok::songs {

// What tempo and beats are found on: every band, with the kick band added on top so that a beat
// grid prefers the kicks.
[[nodiscard]] std::vector<float> BeatStrength(const OnsetEnvelope& envelope);

// What decides between two grids half a beat apart: kicks twice, snares and claps once, hats not
// at all, since hats are what most often sit loud on the "and".
[[nodiscard]] std::vector<float> KickStrength(const OnsetEnvelope& envelope);

// Standard deviation; 0 for an empty curve.
[[nodiscard]] double SpreadOf(const std::vector<float>& curve);

// The spread of a curve read a value at a time.
class RunningSpread {
 public:
  void Add(float x) {
    ++count_;
    sum_ += x;
    squares_ += static_cast<double>(x) * x;
  }
  [[nodiscard]] double Spread() const;

 private:
  double count_ = 0.0, sum_ = 0.0, squares_ = 0.0;
};

// Both curves for envelope frames one at a time, each band scaled by its spread over every frame
// added so far.
class OnsetStrengthStream {
 public:
  void Add(const OnsetFrame& frame);
  [[nodiscard]] float Beat(const OnsetFrame& frame) const;
  [[nodiscard]] float Kick(const OnsetFrame& frame) const;

 private:
  RunningSpread full_, low_, mid_;
};

}  // namespace vok::songs
