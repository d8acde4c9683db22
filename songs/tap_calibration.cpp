// The calibration's arithmetic. A median rather than a mean: one tap on the wrong click would
// otherwise drag the offset by tens of milliseconds.
#include "songs/tap_calibration.h"

#include <algorithm>
#include <cmath>

#include "songs/audio_offset.h"

namespace vok::songs {
namespace {

// Needs at least one value and reorders them. After nth_element the lower half lies before the
// middle, so its maximum is the other middle value: {4, 1, 3, 2} gives 3 and 2, hence 2.5.
double Median(std::vector<double>& values) {
  const size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  const double upper = values[half];
  if (values.size() % 2) return upper;
  return 0.5 * (upper + *std::max_element(values.begin(), values.begin() + half));
}

}  // namespace

std::optional<double> RobustMedian(std::vector<double> values, double outlier, int fewest) {
  if (values.empty()) return std::nullopt;
  std::vector<double> copy = values;
  const double first = Median(copy);
  // Distances are from the first median: with 0.04, 0.05 and 0.30 and a limit of 0.08, only 0.30
  // goes.
  std::erase_if(values, [&](double v) { return std::abs(v - first) > outlier; });
  if (static_cast<int>(values.size()) < fewest) return std::nullopt;
  return Median(values);
}

void TapCalibration::Tap(double time) {
  if (beat_ <= 0.0) return;
  const double beats = (time - firstClick_) / beat_;
  const double nearest = std::round(beats);
  // std::round takes halves away from zero, so -0.5 beats becomes -1 and 15.5 becomes 16, both
  // dropped.
  if (nearest < 0 || nearest >= kBeats) return;
  offsets_.push_back(time - (firstClick_ + nearest * beat_));
}

std::optional<int> TapCalibration::OffsetMs() const {
  const auto median = RobustMedian(offsets_, kOutlierSeconds, kFewestTaps);
  if (!median) return std::nullopt;
  // Seconds to whole milliseconds: 0.0426 gives 43.
  return std::clamp(static_cast<int>(std::lround(*median * 1000.0)), kMinAudioOffsetMs, kMaxAudioOffsetMs);
}

}  // namespace vok::songs
