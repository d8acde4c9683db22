// Dynamic-programming beat placement, then the phase check. A plain tracker happily sits on loud
// off-beat hats and bass; kicks and snares (low and mid bands, no hats) mark the beat in nearly all
// popular music, so the grid whose beats carry more of them wins. What the end trim and the phase
// check read of a beat is taken when the chain commits it, so only the chain's lag of frames is held.
#include "songs/beat_tracker.h"

#include <algorithm>
#include <cmath>

#include "songs/onset_strength.h"

namespace vok::songs {
namespace {

// Onsets are blurred by a Gaussian of a thirty-second of the period: a beat may sit a little off
// a peak without losing all of it.
int BlurRadius(double period) {
  return std::max(1, static_cast<int>(std::lround(period / 8.0)));
}

// Weights from -radius to +radius.
std::vector<double> BlurKernel(double period) {
  const int radius = BlurRadius(period);
  const double sigma = std::max(1.0, period / 32.0);
  std::vector<double> kernel(2 * radius + 1);
  for (int k = -radius; k <= radius; ++k) kernel[k + radius] = std::exp(-0.5 * (k / sigma) * (k / sigma));
  return kernel;
}

}  // namespace

BeatTracker::BeatTracker(const BeatTrackerSettings& settings, double longestPeriod, std::size_t lag)
    : settings_(settings),
      chain_(settings.tightness, longestPeriod, lag),
      delay_(BlurRadius(longestPeriod) + 1),
      capacity_(lag == kWholeSong ? kWholeSong
                                  : lag + delay_ + static_cast<std::size_t>(4.0 * longestPeriod) + 128) {}

const BeatTracker::Frame& BeatTracker::At(long frame) const {
  return frames_[capacity_ == kWholeSong ? static_cast<std::size_t>(frame) : frame % capacity_];
}

BeatTracker::Frame& BeatTracker::At(long frame) {
  return frames_[capacity_ == kWholeSong ? static_cast<std::size_t>(frame) : frame % capacity_];
}

void BeatTracker::Push(float strength, float kick, double period) {
  if (ended_) return;
  if (frames_.size() < capacity_) frames_.emplace_back();
  At(count_++) = {strength, kick, period, 0.0};
  if (Newest() - delay_ >= scored_) ScoreLocal(scored_++, Newest());
}

void BeatTracker::ScoreLocal(long frame, long last) {
  Frame& f = At(frame);
  if (f.period != kernelPeriod_) {
    kernelPeriod_ = f.period;
    kernel_ = BlurKernel(f.period);
  }
  const int radius = static_cast<int>(kernel_.size() / 2);
  double sum = 0.0;
  for (int k = -radius; k <= radius; ++k) {
    const long j = frame + k;
    if (j >= 0 && j <= last) sum += kernel_[k + radius] * At(j).strength;
  }
  f.local = sum;
  committed_.clear();
  chain_.Push(f.local, f.period, committed_);
  AddBeats(committed_);
}

void BeatTracker::AddBeats(const std::vector<long>& frames) {
  for (long frame : frames) AddBeat(frame);
}

void BeatTracker::AddBeat(long frame) {
  const Frame& at = At(frame);
  Beat beat;
  beat.frame = frame;
  beat.local = at.local;
  beat.onKick = KickPeak(frame, at.period / 10.0);
  beat.position = Refine(frame);
  if (!beats_.empty()) {
    Beat& previous = beats_.back();
    const double period = At(previous.frame).period;
    const double gap = frame - previous.frame;
    previous.offKick = KickPeak(previous.frame + 0.5 * gap, period / 10.0);
    previous.shiftedMid = Shifted(previous.frame + 0.5 * gap, period);
    previous.shiftedFront = Shifted(previous.frame - 0.5 * gap, period);
    beat.shiftedBack = Shifted(frame + 0.5 * gap, at.period);
  }
  beats_.push_back(beat);
}

double BeatTracker::KickPeak(double frame, double radius) const {
  const long lo = std::max(0L, static_cast<long>(std::floor(frame - radius)));
  const long hi = std::min(Newest(), static_cast<long>(std::ceil(frame + radius)));
  float best = 0.0f;
  for (long i = lo; i <= hi; ++i) best = std::max(best, At(i).kick);
  return best;
}

double BeatTracker::KickScore(long frame, const std::vector<double>& kernel) const {
  const int radius = static_cast<int>(kernel.size() / 2);
  double sum = 0.0;
  for (int k = -radius; k <= radius; ++k) {
    const long j = frame + k;
    if (j >= 0 && j <= Newest()) sum += kernel[k + radius] * At(j).kick;
  }
  return sum;
}

// A beat of the grid half a beat later: snapped to the strongest kick near `frame`, then refined;
// -1 outside the song.
double BeatTracker::Shifted(double frame, double period) const {
  if (frame < 0.0 || frame >= static_cast<double>(count_)) return -1.0;
  const double radius = period / 10.0;
  const long lo = std::max(0L, static_cast<long>(std::floor(frame - radius)));
  const long hi = std::min(Newest(), static_cast<long>(std::ceil(frame + radius)));
  const std::vector<double> kernel = BlurKernel(period);
  long best = std::clamp(static_cast<long>(std::lround(frame)), lo, hi);
  double bestScore = KickScore(best, kernel);
  for (long i = lo; i <= hi; ++i) {
    const double score = KickScore(i, kernel);
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return Refine(static_cast<double>(best));
}

// Sub-frame position of the strongest onset within two frames, by a parabola through its peak. On
// the raw strength: the blurred score is flat-topped and would not move a beat.
double BeatTracker::Refine(double frame) const {
  const long lo = std::max(0L, static_cast<long>(std::floor(frame - 2.0)));
  const long hi = std::min(Newest(), static_cast<long>(std::ceil(frame + 2.0)));
  long i = std::clamp(static_cast<long>(std::lround(frame)), lo, hi);
  for (long k = lo; k <= hi; ++k)
    if (At(k).strength > At(i).strength) i = k;
  if (i <= 0 || i >= Newest()) return frame;
  const double a = At(i - 1).strength, b = At(i).strength, c = At(i + 1).strength;
  const double denominator = a - 2.0 * b + c;
  if (b < a || b < c || std::abs(denominator) < 1e-12) return frame;
  return i + std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
}

// Drops beats at either end that fall on little or no onset: intros and ring-outs.
void BeatTracker::TrimWeakEnds(std::size_t& first, std::size_t& end) const {
  first = 0;
  end = beats_.size();
  if (beats_.empty()) return;
  double sum = 0.0;
  for (const Beat& beat : beats_) sum += beat.local * beat.local;
  const double threshold = settings_.trimFraction * std::sqrt(sum / beats_.size());
  while (first < end && beats_[first].local < threshold) ++first;
  while (end > first && beats_[end - 1].local < threshold) --end;
}

std::vector<double> BeatTracker::Finish() {
  if (ended_ || count_ == 0) return {};
  ended_ = true;
  while (scored_ < count_) ScoreLocal(scored_++, Newest());
  const BeatChain::Ending ending = chain_.Finish();
  while (!beats_.empty() && beats_.back().frame > ending.end) beats_.pop_back();
  AddBeats(ending.rest);

  std::size_t first = 0, end = 0;
  TrimWeakEnds(first, end);
  std::vector<double> frames;
  frames.reserve(end - first + 1);
  double onBeat = 0.0, offBeat = 0.0;
  for (std::size_t i = first; i + 1 < end; ++i) {
    onBeat += beats_[i].onKick;
    offBeat += beats_[i].offKick;
  }
  // Moves a grid sitting on the "and" by half a beat.
  if (end - first >= 2 && offBeat > settings_.offBeatMargin * onBeat) {
    auto add = [&](double frame) {
      if (frame >= 0.0) frames.push_back(frame);
    };
    add(beats_[first].shiftedFront);
    for (std::size_t i = first; i + 1 < end; ++i) add(beats_[i].shiftedMid);
    add(beats_[end - 1].shiftedBack);
    return frames;
  }
  for (std::size_t i = first; i < end; ++i) frames.push_back(beats_[i].position);
  return frames;
}

std::vector<double> PlaceBeatFrames(const OnsetEnvelope& envelope, const std::vector<float>& strength,
                                    const TempoCurve& tempo, const BeatTrackerSettings& settings) {
  if (tempo.empty() || envelope.frameRate <= 0.0 || strength.size() != envelope.Frames()) return {};
  const double longest = *std::max_element(tempo.periods.begin(), tempo.periods.end());
  if (*std::min_element(tempo.periods.begin(), tempo.periods.end()) <= 0.0) return {};
  const auto kick = KickStrength(envelope);
  BeatTracker tracker(settings, longest, BeatTracker::kWholeSong);
  for (std::size_t i = 0; i < strength.size(); ++i) tracker.Push(strength[i], kick[i], tempo.PeriodAt(i));
  return tracker.Finish();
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
