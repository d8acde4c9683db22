// Small clips at the mixer's rate for mixer and source tests: a level held for a given time, or a
// ramp whose value tells the frame it came from.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace engine::test {

inline AudioClip ConstantClip(double seconds, float left, float right) {
  PcmBuffer pcm{.sampleRate = Mixer::kSampleRate, .channels = 2, .samples = {}};
  const auto frames = static_cast<size_t>(seconds * Mixer::kSampleRate);
  for (size_t f = 0; f < frames; ++f)
    pcm.samples.insert(pcm.samples.end(), {ToSample(left), ToSample(right)});
  return AudioClip::FromPcm(std::move(pcm), "constant");
}

inline AudioClip ConstantClip(double seconds, float level) {
  return ConstantClip(seconds, level, level);
}

// Mono; frame f holds the sample value f (f / 32768), so a mixed value reads back as the position
// it was taken at. At most 32767 frames.
inline constexpr float kRampStep = 1.0f / 32768.0f;
inline AudioClip RampClip(size_t frames) {
  PcmBuffer pcm{.sampleRate = Mixer::kSampleRate, .channels = 1, .samples = {}};
  for (size_t f = 0; f < frames; ++f) pcm.samples.push_back(static_cast<std::int16_t>(f));
  return AudioClip::FromPcm(std::move(pcm), "ramp");
}

}  // namespace engine::test
