// Dynamic-programming beat placement, then the phase check. A plain tracker happily sits on loud
// off-beat hats and bass; kicks and snares (low and mid bands, no hats) mark the beat in nearly all
// popular music, so the grid whose beats carry more of them wins.
#include "songs/beat_tracker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "songs/onset_strength.h"

namespace vok::songs {
namespace {

// Onsets blurred by a Gaussian of a thirty-second of the period: a beat may sit a little off a
// peak without losing all of it.
std::vector<double> LocalScore(const std::vector<float>& strength, double period) {
  const int radius = std::max(1, static_cast<int>(std::lround(period / 8.0)));
  const double sigma = std::max(1.0, period / 32.0);
  std::vector<double> kernel(2 * radius + 1);
  for (int k = -radius; k <= radius; ++k) kernel[k + radius] = std::exp(-0.5 * (k / sigma) * (k / sigma));
  const int n = static_cast<int>(strength.size());
  std::vector<double> score(n, 0.0);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int k = -radius; k <= radius; ++k) {
      const int j = i + k;
      if (j >= 0 && j < n) sum += kernel[k + radius] * strength[j];
    }
    score[i] = sum;
  }
  return score;
}

// Gap penalties for one period, from half to twice it.
struct GapPenalty {
  int nearest = 1, farthest = 1;
  std::vector<double> byGap;
};

GapPenalty PenaltyFor(double period, double tightness) {
  GapPenalty p;
  p.farthest = static_cast<int>(std::lround(2.0 * period));
  p.nearest = std::max(1, static_cast<int>(std::lround(0.5 * period)));
  p.byGap.assign(p.farthest + 1, 0.0);
  for (int gap = p.nearest; gap <= p.farthest; ++gap) {
    const double l = std::log(gap / period);
    p.byGap[gap] = -tightness * l * l;
  }
  return p;
}

std::vector<int> TrackDp(const std::vector<double>& local, const TempoCurve& tempo, double tightness) {
  const int n = static_cast<int>(local.size());
  std::vector<double> cumulative(n, 0.0);
  std::vector<int> backlink(n, -1);
  GapPenalty penalty;
  double penaltyPeriod = -1.0;
  for (int i = 0; i < n; ++i) {
    const double period = tempo.PeriodAt(i);
    if (period != penaltyPeriod) {
      penalty = PenaltyFor(period, tightness);
      penaltyPeriod = period;
    }
    double best = -1e300;
    int from = -1;
    for (int gap = penalty.nearest; gap <= penalty.farthest && gap <= i; ++gap) {
      const double candidate = cumulative[i - gap] + penalty.byGap[gap];
      if (candidate > best) {
        best = candidate;
        from = i - gap;
      }
    }
    // A chain only pays when it adds; otherwise this frame starts a new one.
    if (from >= 0 && best > 0.0) {
      cumulative[i] = local[i] + best;
      backlink[i] = from;
    } else {
      cumulative[i] = local[i];
    }
  }
  // The last beat ends the best chain. Past the music the score only carries on flat (phantom
  // beats add nothing), so the first frame holding the maximum is the real end; weak phantom
  // beats that noise lets through are trimmed afterwards.
  int last = 0;
  for (int i = 1; i < n; ++i)
    if (cumulative[i] > cumulative[last]) last = i;
  std::vector<int> beats;
  for (int i = last; i >= 0; i = backlink[i]) beats.push_back(i);
  std::reverse(beats.begin(), beats.end());
  return beats;
}

// Drops beats at either end that fall on little or no onset: intros and ring-outs.
void TrimWeakEnds(std::vector<int>& beats, const std::vector<double>& local, double fraction) {
  if (beats.empty()) return;
  double sum = 0.0;
  for (int b : beats) sum += local[b] * local[b];
  const double threshold = fraction * std::sqrt(sum / beats.size());
  size_t first = 0, end = beats.size();
  while (first < end && local[beats[first]] < threshold) ++first;
  while (end > first && local[beats[end - 1]] < threshold) --end;
  beats = std::vector<int>(beats.begin() + first, beats.begin() + end);
}

double PeakNear(const std::vector<float>& kick, double frame, double radius) {
  const int lo = std::max(0, static_cast<int>(std::floor(frame - radius)));
  const int hi = std::min(static_cast<int>(kick.size()) - 1, static_cast<int>(std::ceil(frame + radius)));
  float best = 0.0f;
  for (int i = lo; i <= hi; ++i) best = std::max(best, kick[i]);
  return best;
}

int ArgMaxNear(const std::vector<double>& v, double frame, double radius) {
  const int lo = std::max(0, static_cast<int>(std::floor(frame - radius)));
  const int hi = std::min(static_cast<int>(v.size()) - 1, static_cast<int>(std::ceil(frame + radius)));
  int best = std::clamp(static_cast<int>(std::lround(frame)), lo, hi);
  for (int i = lo; i <= hi; ++i)
    if (v[i] > v[best]) best = i;
  return best;
}

// Moves a grid sitting on the "and" by half a beat, snapping each beat to the nearest kick.
std::vector<double> ChoosePhase(const std::vector<int>& beats, const std::vector<float>& kick, double period,
                                double margin) {
  std::vector<double> grid(beats.begin(), beats.end());
  if (beats.size() < 2) return grid;
  const double radius = period / 10.0;
  double onBeat = 0.0, offBeat = 0.0;
  for (size_t i = 0; i + 1 < beats.size(); ++i) {
    onBeat += PeakNear(kick, beats[i], radius);
    offBeat += PeakNear(kick, 0.5 * (beats[i] + beats[i + 1]), radius);
  }
  if (offBeat <= margin * onBeat) return grid;
  const std::vector<double> kickScore = LocalScore(kick, period);
  std::vector<double> shifted;
  auto add = [&](double frame) {
    if (frame >= 0.0 && frame < static_cast<double>(kick.size()))
      shifted.push_back(ArgMaxNear(kickScore, frame, radius));
  };
  add(beats.front() - 0.5 * (beats[1] - beats[0]));
  for (size_t i = 0; i + 1 < beats.size(); ++i) add(0.5 * (beats[i] + beats[i + 1]));
  add(beats.back() + 0.5 * (beats.back() - beats[beats.size() - 2]));
  return shifted;
}

// Sub-frame position of the strongest onset within two frames, by a parabola through its peak.
double Refine(const std::vector<double>& v, double frame) {
  const int i = ArgMaxNear(v, frame, 2.0);
  if (i <= 0 || i + 1 >= static_cast<int>(v.size())) return frame;
  const double a = v[i - 1], b = v[i], c = v[i + 1];
  const double denominator = a - 2.0 * b + c;
  if (b < a || b < c || std::abs(denominator) < 1e-12) return frame;
  return i + std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
}

}  // namespace

std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope, const std::vector<float>& strength,
                                    const TempoCurve& tempo, const BeatTrackerSettings& settings) {
  if (tempo.empty() || envelope.frameRate <= 0.0 || strength.size() != envelope.Frames()) return {};
  std::vector<double> sorted(tempo.periods);
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double period = sorted[sorted.size() / 2];
  if (period <= 0.0) return {};
  const auto local = LocalScore(strength, period);
  auto beats = TrackDp(local, tempo, settings.tightness);
  TrimWeakEnds(beats, local, settings.trimFraction);
  const auto kick = KickStrength(envelope);
  auto frames = ChoosePhase(beats, kick, period, settings.offBeatMargin);
  // Refine on the raw strength: the blurred score is flat-topped and would not move a beat.
  std::vector<double> raw(strength.begin(), strength.end());
  for (auto& f : frames) f = Refine(raw, f);
  return frames;
}

std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope, const std::vector<float>& strength,
                                    double bpm, const BeatTrackerSettings& settings) {
  if (bpm <= 0.0 || envelope.frameRate <= 0.0) return {};
  TempoCurve steady;
  steady.blockFrames = std::max<size_t>(1, envelope.Frames());
  steady.periods = {60.0 * envelope.frameRate / bpm};
  return PlaceBeatFrames(envelope, strength, steady, settings);
}

}  // namespace vok::songs
