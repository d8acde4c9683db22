// TapCalibration: finds the audio offset from a player tapping along to a click track. Each tap
// is matched to the nearest click; taps far from the crowd (a missed click, a double tap) are
// dropped, and the median of the rest is the offset.
#pragma once

#include <optional>
#include <vector>

namespace vok::songs {

class TapCalibration {
 public:
  static constexpr int kBeats = 16;      // clicks the player taps along to
  static constexpr int kFewestTaps = 8;  // fewer kept taps than this give no result
  // A tap more than this from the first median is an outlier, not a late ear.
  static constexpr double kOutlierSeconds = 0.08;

  // Clicks every `beatSeconds`, the first at `firstClick`, on the same clock the taps are read on.
  TapCalibration(double firstClick, double beatSeconds) : firstClick_(firstClick), beat_(beatSeconds) {}

  // A tap at `time`; taps before half a beat ahead of the first click or after the last count
  // for nothing.
  void Tap(double time);
  [[nodiscard]] int taps() const { return static_cast<int>(offsets_.size()); }
  // Past the last click by half a beat: no more taps are expected.
  [[nodiscard]] bool Finished(double now) const { return now > firstClick_ + (kBeats - 0.5) * beat_; }

  // Milliseconds, rounded and clamped to the offset's range; nullopt with too few good taps.
  [[nodiscard]] std::optional<int> OffsetMs() const;

 private:
  double firstClick_;
  double beat_;
  std::vector<double> offsets_;  // seconds from the nearest click, one per counted tap
};

// The median after dropping values more than `outlier` from the first median; nullopt when
// fewer than `fewest` remain.
[[nodiscard]] std::optional<double> RobustMedian(std::vector<double> values, double outlier, int fewest);

}  // namespace vok::songs
