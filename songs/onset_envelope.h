// OnsetEnvelope: how strongly new sound starts at each moment of a song (spectral flux over a
// log-spaced, log-compressed magnitude spectrum), in three bands so the tracker can tell a kick
// from a hi-hat. OnsetEnvelopeReader gives it a frame at a time, holding one analysis window.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace vok::songs {

// One envelope frame.
struct OnsetFrame {
  float full = 0.0f;  // every band
  float low = 0.0f;   // below about 170 Hz: kick drums (and bass)
  float mid = 0.0f;   // about 200 Hz to 4 kHz: snares, claps, the click of a kick
};

struct OnsetEnvelope {
  double frameRate = 0.0;       // envelope frames per second (about 172)
  double firstFrameTime = 0.0;  // seconds at which an onset peaking in frame 0 started
  std::vector<float> full;
  std::vector<float> low;
  std::vector<float> mid;

  [[nodiscard]] size_t Frames() const { return full.size(); }
  [[nodiscard]] double TimeOf(double frame) const { return firstFrameTime + frame / frameRate; }
};

class MonoSamples;

class OnsetEnvelopeReader {
 public:
  // Not owned. No frames for input shorter than one analysis window or a rate <= 0.
  OnsetEnvelopeReader(const MonoSamples& mono, int sampleRate);
  OnsetEnvelopeReader(const OnsetEnvelopeReader&) = delete;
  OnsetEnvelopeReader& operator=(const OnsetEnvelopeReader&) = delete;
  ~OnsetEnvelopeReader();

  [[nodiscard]] double frameRate() const { return frameRate_; }
  [[nodiscard]] double firstFrameTime() const { return firstFrameTime_; }
  [[nodiscard]] size_t Frames() const { return frames_; }
  [[nodiscard]] double TimeOf(double frame) const { return firstFrameTime_ + frame / frameRate_; }
  // The next frame, or false past the last.
  bool Next(OnsetFrame& frame);

 private:
  struct Spectrum;  // the transform and its bands

  const MonoSamples& mono_;
  int windowSize_ = 0;
  int hop_ = 1;
  long lead_ = 0;
  size_t frames_ = 0;
  size_t next_ = 0;
  double frameRate_ = 0.0;
  double firstFrameTime_ = 0.0;
  std::unique_ptr<Spectrum> spectrum_;
  std::vector<float> samples_;  // the frame's window before weighting
  std::vector<std::vector<float>> history_;
  std::vector<std::vector<float>> gentleHistory_;
};

// The whole envelope at once (tests and tools); pure and thread-safe.
[[nodiscard]] OnsetEnvelope ComputeOnsetEnvelope(const MonoSamples& mono, int sampleRate);
[[nodiscard]] OnsetEnvelope ComputeOnsetEnvelope(std::span<const float> mono, int sampleRate);

}  // namespace vok::songs
