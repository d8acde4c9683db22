// Tempo by autocorrelation, read through a comb. A steady pattern correlates about as well at
// twice its period as at the period itself, and a 3+3+2 rhythm correlates at one and a half beats,
// so no single lag can be trusted: a candidate period scores its own lag, its double and quadruple
// (the bar) and its half. Only the true beat (or its octave) is strong at all four. Restricting the
// candidates to one octave then picks the level without any prior.
#include "songs/beat_tempo.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "songs/onset_strength.h"

namespace vok::songs {
namespace {

constexpr double kBlockSeconds = 2.0;
constexpr int kWindowBlocks = 4;  // a tempo is read from about 8 s of music
constexpr double kSmoothingSeconds = 1.0;
// Cost of moving the tempo by a factor r between blocks: kChangeCost * log(r)^2, against window
// scores normalised to 1. A 25% change costs half a window's score, a 3:2 jump and back three.
constexpr double kChangeCost = 10.0;

struct Lags {
  int shortest = 0;  // the fastest tempo's period
  int longest = 0;   // the slowest tempo's period
  [[nodiscard]] int Deepest() const { return 4 * longest + 2; }
};

// The strength less its local mean: silence and slow swells add nothing to the correlation.
std::vector<float> Detrend(const std::vector<float>& strength, double frameRate) {
  const int radius = std::max(1, static_cast<int>(kSmoothingSeconds * frameRate / 2));
  const int n = static_cast<int>(strength.size());
  std::vector<double> prefix(n + 1, 0.0);
  for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + strength[i];
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const int lo = std::max(0, i - radius), hi = std::min(n, i + radius + 1);
    out[i] = static_cast<float>(strength[i] - (prefix[hi] - prefix[lo]) / (hi - lo));
  }
  return out;
}

// Autocorrelation of each block's frames with what follows them, lags 0..deepest; sums of
// neighbouring blocks give a window's autocorrelation without reading a frame twice.
std::vector<std::vector<double>> BlockCorrelations(const std::vector<float>& x, size_t blockFrames,
                                                   int deepest) {
  const size_t n = x.size();
  std::vector<std::vector<double>> blocks;
  for (size_t start = 0; start < n; start += blockFrames) {
    std::vector<double> ac(deepest + 1, 0.0);
    const size_t end = std::min(n, start + blockFrames);
    for (int lag = 1; lag <= deepest; ++lag) {
      double sum = 0.0;
      const size_t last = std::min(end, n > static_cast<size_t>(lag) ? n - lag : 0);
      for (size_t i = start; i < last; ++i) sum += x[i] * x[i + lag];
      ac[lag] = sum;
    }
    blocks.push_back(std::move(ac));
  }
  return blocks;
}

double At(const std::vector<double>& ac, double lag) {
  const int i = static_cast<int>(lag);
  if (i < 1 || i + 1 >= static_cast<int>(ac.size())) return 0.0;
  const double f = lag - i;
  return (1.0 - f) * ac[i] + f * ac[i + 1];
}

double CombScore(const std::vector<double>& ac, double period) {
  return At(ac, period) + At(ac, 2.0 * period) + 0.5 * At(ac, 4.0 * period) + 0.5 * At(ac, 0.5 * period);
}

std::vector<double> CombScores(const std::vector<double>& ac, const Lags& lags) {
  std::vector<double> scores(lags.longest - lags.shortest + 1);
  for (int lag = lags.shortest; lag <= lags.longest; ++lag) scores[lag - lags.shortest] = CombScore(ac, lag);
  return scores;
}

std::optional<Lags> LagsOf(double frameRate, const TempoRange& range, size_t frames) {
  if (frameRate <= 0.0 || range.minBpm <= 0.0 || range.maxBpm <= range.minBpm) return std::nullopt;
  Lags lags;
  lags.shortest = std::max(2, static_cast<int>(std::ceil(60.0 * frameRate / range.maxBpm)));
  lags.longest = static_cast<int>(std::floor(60.0 * frameRate / range.minBpm));
  if (lags.longest < lags.shortest || frames < static_cast<size_t>(lags.Deepest() + lags.longest))
    return std::nullopt;
  return lags;
}

// Sub-lag period of the best integer lag, by a parabola through the comb scores around it.
double RefinePeriod(const std::vector<double>& ac, int lag) {
  const double a = CombScore(ac, lag - 1), b = CombScore(ac, lag), c = CombScore(ac, lag + 1);
  const double denominator = a - 2.0 * b + c;
  const double shift = std::abs(denominator) > 1e-12 && b >= a && b >= c
                           ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5)
                           : 0.0;
  return lag + shift;
}

}  // namespace

double TempoCurve::PeriodAt(size_t frame) const {
  if (periods.empty() || blockFrames == 0) return 0.0;
  return periods[std::min(periods.size() - 1, frame / blockFrames)];
}

double EstimateTempo(const std::vector<float>& strength, double frameRate, const TempoRange& range) {
  const auto lags = LagsOf(frameRate, range, strength.size());
  if (!lags || SpreadOf(strength) < 1e-6) return 0.0;
  const auto x = Detrend(strength, frameRate);
  const auto blocks = BlockCorrelations(x, x.size(), lags->Deepest());
  const auto scores = CombScores(blocks.front(), *lags);
  const auto best = std::max_element(scores.begin(), scores.end());
  if (*best <= 0.0) return 0.0;
  return 60.0 * frameRate /
         RefinePeriod(blocks.front(), lags->shortest + static_cast<int>(best - scores.begin()));
}

TempoCurve EstimateTempoCurve(const std::vector<float>& strength, double frameRate, const TempoRange& range) {
  TempoCurve curve;
  const auto lags = LagsOf(frameRate, range, strength.size());
  if (!lags || SpreadOf(strength) < 1e-6) return curve;
  const auto x = Detrend(strength, frameRate);
  const size_t blockFrames = std::max<size_t>(1, static_cast<size_t>(kBlockSeconds * frameRate));
  const auto blocks = BlockCorrelations(x, blockFrames, lags->Deepest());
  const int states = lags->longest - lags->shortest + 1;
  const int count = static_cast<int>(blocks.size());

  // Each block's window: the blocks around it, normalised so that loud and quiet passages weigh alike.
  std::vector<std::vector<double>> windowAc(count, std::vector<double>(lags->Deepest() + 1, 0.0));
  std::vector<std::vector<double>> score(count);
  bool anyBeat = false;
  for (int b = 0; b < count; ++b) {
    const int lo = std::max(0, b - kWindowBlocks / 2 + 1), hi = std::min(count, lo + kWindowBlocks);
    for (int w = lo; w < hi; ++w)
      for (size_t lag = 0; lag < windowAc[b].size(); ++lag) windowAc[b][lag] += blocks[w][lag];
    score[b] = CombScores(windowAc[b], *lags);
    const double top = *std::max_element(score[b].begin(), score[b].end());
    for (double& s : score[b]) s = top > 0.0 ? std::max(0.0, s / top) : 0.0;
    anyBeat |= top > 0.0;
  }
  if (!anyBeat) return curve;

  // Viterbi through the blocks.
  auto cost = [&](int from, int to) {
    const double l = std::log(static_cast<double>(lags->shortest + to) / (lags->shortest + from));
    return kChangeCost * l * l;
  };
  std::vector<double> total(score[0]);
  std::vector<std::vector<int>> back(count, std::vector<int>(states, 0));
  for (int b = 1; b < count; ++b) {
    std::vector<double> next(states);
    for (int to = 0; to < states; ++to) {
      double best = -1e300;
      for (int from = 0; from < states; ++from) {
        const double candidate = total[from] - cost(from, to);
        if (candidate > best) {
          best = candidate;
          back[b][to] = from;
        }
      }
      next[to] = best + score[b][to];
    }
    total = std::move(next);
  }
  int state = static_cast<int>(std::max_element(total.begin(), total.end()) - total.begin());
  curve.blockFrames = blockFrames;
  curve.periods.assign(count, 0.0);
  for (int b = count - 1; b >= 0; --b) {
    curve.periods[b] = RefinePeriod(windowAc[b], lags->shortest + state);
    state = back[b][state];
  }
  return curve;
}

}  // namespace vok::songs
