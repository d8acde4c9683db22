// OnsetEnvelope: how strongly new sound starts at each moment of a song (spectral flux over a
// log-spaced, log-compressed magnitude spectrum), in three bands so the tracker can tell a kick
// from a hi-hat.
#pragma once

#include <span>
#include <vector>

namespace vok::songs {

struct OnsetEnvelope {
  double frameRate = 0.0;       // envelope frames per second (about 172)
  double firstFrameTime = 0.0;  // seconds at which an onset peaking in frame 0 started
  std::vector<float> full;      // every band
  std::vector<float> low;       // below about 170 Hz: kick drums (and bass)
  std::vector<float> mid;       // about 200 Hz to 4 kHz: snares, claps, the click of a kick

  [[nodiscard]] size_t Frames() const { return full.size(); }
  [[nodiscard]] double TimeOf(double frame) const { return firstFrameTime + frame / frameRate; }
};

class MonoSamples;

// Pure and thread-safe. Empty for input shorter than one analysis window or a rate <= 0.
[[nodiscard]] OnsetEnvelope ComputeOnsetEnvelope(const MonoSamples& mono, int sampleRate);
[[nodiscard]] OnsetEnvelope ComputeOnsetEnvelope(std::span<const float> mono, int sampleRate);

}  // namespace vok::songs
