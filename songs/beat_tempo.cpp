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
  TempoFollower follower(frameRate, range, TempoFollower::kWholeSong);
  for (float x : strength) follower.Push(x);
  follower.Finish();
  TempoCurve curve;
  if (!follower.Found()) return curve;
  curve.blockFrames = follower.BlockFrames();
  while (const auto period = follower.TakePeriod()) curve.periods.push_back(*period);
  return curve;
}

TempoFollower::TempoFollower(double frameRate, const TempoRange& range, size_t settleBlocks)
    : settleBlocks_(settleBlocks) {
  const auto lags = LagsOf(frameRate, range, static_cast<size_t>(-1) / 2);
  if (!lags) return;
  valid_ = true;
  lags_ = {lags->shortest, lags->longest};
  blockFrames_ = std::max<size_t>(1, static_cast<size_t>(kBlockSeconds * frameRate));
  radius_ = std::max(1, static_cast<int>(kSmoothingSeconds * frameRate / 2));
  raw_.assign(2 * radius_ + 2, 0.0f);
  detrended_.assign(blockFrames_ + lags_.Deepest() + 1, 0.0f);
  blockAc_.assign(kWindowBlocks + 2, {});
}

void TempoFollower::Push(float strength) {
  if (!valid_ || finished_) return;
  spread_.Add(strength);
  const size_t j = rawCount_++;
  const size_t capacity = raw_.size();
  raw_[j % capacity] = strength;
  rawSum_ += strength;
  const size_t span = 2 * static_cast<size_t>(radius_);
  if (j > span) rawSum_ -= raw_[(j - span - 1) % capacity];
  if (j < static_cast<size_t>(radius_)) return;
  // Frame j - radius now has its whole neighbourhood.
  const size_t first = j > span ? j - span : 0;
  const size_t i = j - radius_;
  Detrended(static_cast<float>(raw_[i % capacity] - rawSum_ / static_cast<double>(j - first + 1)));
}

void TempoFollower::Finish() {
  if (!valid_ || finished_) return;
  finished_ = true;
  const size_t n = rawCount_;
  const size_t capacity = raw_.size();
  // The last frames' means reach only as far as the song does.
  for (size_t i = detrendedCount_; i < n; ++i) {
    const size_t first = i > static_cast<size_t>(radius_) ? i - radius_ : 0;
    double sum = 0.0;
    for (size_t k = first; k < n; ++k) sum += raw_[k % capacity];
    Detrended(static_cast<float>(raw_[i % capacity] - sum / static_cast<double>(n - first)));
  }
  while (blocksDone_ * blockFrames_ < n) CorrelateBlock(blocksDone_, n);
  while (windowsDone_ < blocksDone_) ScoreWindow(windowsDone_, blocksDone_);
  if (windowsDone_ > 0) Settle(windowsDone_ - 1);
}

std::optional<double> TempoFollower::TakePeriod() {
  if (settled_.empty()) return std::nullopt;
  const double period = settled_.front();
  settled_.pop_front();
  return period;
}

bool TempoFollower::Found() const {
  return valid_ && finished_ && rawCount_ >= static_cast<size_t>(lags_.Deepest() + lags_.longest) &&
         spread_.Spread() >= 1e-6 && anyBeat_;
}

void TempoFollower::Detrended(float x) {
  const size_t k = detrendedCount_++;
  detrended_[k % detrended_.size()] = x;
  // A block's correlation reaches the deepest lag past its end.
  const size_t needed = (blocksDone_ + 1) * blockFrames_ - 1 + lags_.Deepest();
  if (!finished_ && k == needed) CorrelateBlock(blocksDone_, k + 1);
}

// Autocorrelation of the block's frames with what follows them, lags 0..deepest, of the frames
// [0, available); sums of neighbouring blocks give a window's autocorrelation.
void TempoFollower::CorrelateBlock(size_t block, size_t available) {
  const size_t start = block * blockFrames_;
  const size_t deepest = lags_.Deepest();
  const size_t end = std::min(available, start + blockFrames_);
  const size_t reach = std::min(available, end + deepest);
  std::vector<float> x(reach - start);
  for (size_t i = start; i < reach; ++i) x[i - start] = detrended_[i % detrended_.size()];
  auto& ac = blockAc_[block % blockAc_.size()];
  ac.assign(deepest + 1, 0.0);
  for (size_t lag = 1; lag <= deepest; ++lag) {
    double sum = 0.0;
    const size_t last = std::min(end, available > lag ? available - lag : 0);
    for (size_t i = start; i < last; ++i) sum += x[i - start] * x[i - start + lag];
    ac[lag] = sum;
  }
  ++blocksDone_;
  // Each window is the blocks around its own, one before and two after.
  while (true) {
    const size_t w = windowsDone_;
    const size_t lo = w ? w - 1 : 0;
    if (lo + kWindowBlocks > blocksDone_) break;
    ScoreWindow(w, static_cast<size_t>(-1));
  }
}

const std::vector<double>& TempoFollower::BlockAc(size_t block) const {
  return blockAc_[block % blockAc_.size()];
}

void TempoFollower::ScoreWindow(size_t w, size_t blocks) {
  const size_t lo = w ? w - 1 : 0;
  const size_t hi = std::min(blocks, lo + kWindowBlocks);
  std::vector<double> windowAc(lags_.Deepest() + 1, 0.0);
  for (size_t b = lo; b < hi; ++b)
    for (size_t lag = 0; lag < windowAc.size(); ++lag) windowAc[lag] += BlockAc(b)[lag];
  auto score = CombScores(windowAc, {lags_.shortest, lags_.longest});
  // Normalised, so that loud and quiet passages weigh alike.
  const double top = *std::max_element(score.begin(), score.end());
  for (double& x : score) x = top > 0.0 ? std::max(0.0, x / top) : 0.0;
  anyBeat_ |= top > 0.0;

  // One Viterbi step through the windows.
  const int states = lags_.longest - lags_.shortest + 1;
  std::vector<int> back;
  if (w == 0) {
    total_ = score;
  } else {
    auto cost = [&](int from, int to) {
      const double l = std::log(static_cast<double>(lags_.shortest + to) / (lags_.shortest + from));
      return kChangeCost * l * l;
    };
    back.assign(states, 0);
    std::vector<double> next(states);
    for (int to = 0; to < states; ++to) {
      double best = -1e300;
      for (int from = 0; from < states; ++from) {
        const double candidate = total_[from] - cost(from, to);
        if (candidate > best) {
          best = candidate;
          back[to] = from;
        }
      }
      next[to] = best + score[to];
    }
    total_ = std::move(next);
  }
  windowAc_.push_back(std::move(windowAc));
  back_.push_back(std::move(back));
  ++windowsDone_;
  if (settleBlocks_ != kWholeSong && windowsDone_ > settleBlocks_) Settle(windowsDone_ - 1 - settleBlocks_);
}

// Settles windows up to `upTo` on the path that ends best now.
void TempoFollower::Settle(size_t upTo) {
  if (upTo < firstOpen_) return;
  int state = static_cast<int>(std::max_element(total_.begin(), total_.end()) - total_.begin());
  std::vector<int> states(upTo - firstOpen_ + 1);
  for (size_t j = windowsDone_ - 1;; --j) {
    if (j <= upTo) states[j - firstOpen_] = state;
    if (j == firstOpen_) break;
    state = back_[j - firstOpen_][state];
  }
  for (size_t j = firstOpen_; j <= upTo; ++j) {
    settled_.push_back(RefinePeriod(windowAc_.front(), lags_.shortest + states[j - firstOpen_]));
    windowAc_.pop_front();
    back_.pop_front();
  }
  firstOpen_ = upTo + 1;
}

}  // namespace vok::songs
