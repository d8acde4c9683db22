// The beat chain run along the song against the same chain decided at the song's end, on onset
// scores small enough to reason about.
#include "songs/beat_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vok::songs::BeatChain;

constexpr double kTightness = 400.0;

std::vector<long> Beats(BeatChain chain, const std::vector<double>& local, double period) {
  std::vector<long> beats;
  for (double score : local) chain.Push(score, period, beats);
  const auto ending = chain.Finish();
  while (!beats.empty() && beats.back() > ending.end) beats.pop_back();
  beats.insert(beats.end(), ending.rest.begin(), ending.rest.end());
  return beats;
}

// Onsets every `spacing` frames from `first`, silence after `last`.
std::vector<double> Pulses(long frames, long spacing, long first, long last, double score = 10.0) {
  std::vector<double> local(frames, 0.0);
  for (long f = first; f <= last && f < frames; f += spacing) local[f] = score;
  return local;
}

TEST(BeatChain, BoundedChainCommitsTheWholeSongChain) {
  const auto local = Pulses(5000, 90, 40, 4900);
  const auto whole = Beats(BeatChain(kTightness, 120.0, BeatChain::kWholeSong), local, 90.0);
  ASSERT_EQ(whole.size(), 55u);
  EXPECT_EQ(Beats(BeatChain(kTightness, 120.0, 600), local, 90.0), whole);
}

// Onsets twice as fast as the period make two chains a beat apart: here the first leads until
// the slightly stronger second overtakes it. The committed beats must stay on one of them.
TEST(BeatChain, TwoChainsTakingTurnsAtTheTopAreNotInterleaved) {
  auto local = Pulses(6000, 100, 50, 5950, 10.0);
  const auto stronger = Pulses(6000, 100, 100, 5900, 10.5);
  for (std::size_t f = 0; f < local.size(); ++f) local[f] += stronger[f];
  const auto beats = Beats(BeatChain(kTightness, 120.0, 600), local, 100.0);
  ASSERT_GT(beats.size(), 50u);
  for (std::size_t i = 1; i < beats.size(); ++i) ASSERT_EQ(beats[i] - beats[i - 1], 100) << "beat " << i;
}

// Past the music the chain carries on flat over silence; those beats are withdrawn at the end
// even when they were committed long before.
TEST(BeatChain, BeatsCommittedOverTrailingSilenceAreWithdrawn) {
  const auto local = Pulses(8000, 90, 40, 3000);
  const auto whole = Beats(BeatChain(kTightness, 120.0, BeatChain::kWholeSong), local, 90.0);
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(whole.back(), 2920);
  EXPECT_EQ(Beats(BeatChain(kTightness, 120.0, 600), local, 90.0), whole);
}

}  // namespace
