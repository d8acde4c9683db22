// Tempo by autocorrelation. The prior alone decides between tempo octaves: for a steady pattern the
// autocorrelation at twice the period is about as high as at the period itself, so a narrow prior
// (half an octave) is what keeps 150 BPM from reading as 75 and 90 from reading as 180.
#include "songs/beat_tempo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "songs/onset_strength.h"

namespace vok::songs {

double EstimateTempo(const std::vector<float>& strength, double frameRate, const TempoPrior& prior) {
  if (frameRate <= 0.0 || prior.minBpm <= 0.0 || prior.maxBpm <= prior.minBpm) return 0.0;
  const int shortestLag = std::max(1, static_cast<int>(std::floor(60.0 * frameRate / prior.maxBpm)));
  const int longestLag = static_cast<int>(std::ceil(60.0 * frameRate / prior.minBpm));
  const size_t n = strength.size();
  if (n < static_cast<size_t>(2 * longestLag) || SpreadOf(strength) < 1e-6) return 0.0;

  const double mean = std::accumulate(strength.begin(), strength.end(), 0.0) / n;
  std::vector<double> centred(n);
  for (size_t i = 0; i < n; ++i) centred[i] = strength[i] - mean;
  std::vector<double> ac(longestLag + 2, 0.0);
  for (int lag = std::max(1, shortestLag - 1); lag <= longestLag + 1; ++lag) {
    double sum = 0.0;
    for (size_t i = 0; i + lag < n; ++i) sum += centred[i] * centred[i + lag];
    ac[lag] = sum / static_cast<double>(n - lag);
  }

  int best = -1;
  double bestScore = 0.0;
  for (int lag = shortestLag; lag <= longestLag; ++lag) {
    // Only true peaks: a shoulder of a stronger peak at another tempo must not win on prior alone.
    if (ac[lag] <= 0.0 || ac[lag] < ac[lag - 1] || ac[lag] < ac[lag + 1]) continue;
    const double octaves = std::log2(60.0 * frameRate / lag / prior.centreBpm) / prior.octaves;
    const double score = ac[lag] * std::exp(-0.5 * octaves * octaves);
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  if (best < 0) return 0.0;
  // Parabolic interpolation of the raw peak: the integer lag alone is off by up to 0.7 %.
  const double a = ac[best - 1], b = ac[best], c = ac[best + 1];
  const double denominator = a - 2.0 * b + c;
  const double shift =
      std::abs(denominator) > 1e-12 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
  return 60.0 * frameRate / (best + shift);
}

}  // namespace vok::songs
