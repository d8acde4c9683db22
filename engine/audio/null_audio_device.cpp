// The null device's clock. The mixed sound is dropped; only the voices' advance matters.
#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/mixer.h"

namespace engine {

namespace {
// Turns elapsed seconds into a whole number of frames and has the mixer render them block by block
// into one scratch buffer, which each block overwrites.
constexpr size_t kBlockFrames = 1024;
}  // namespace

NullAudioDevice::NullAudioDevice(Mixer& mixer) : mixer_(mixer), scratch_(kBlockFrames * Mixer::kChannels) {
  mixer_.SetOutputLatency(0);
  mixer_.SetStreamWaits(true);
}

void NullAudioDevice::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  const double wanted = seconds * Mixer::kSampleRate + carriedFrames_;
  const double whole = std::floor(wanted);
  // Keeping the fraction stops rounding from adding up: for 735.6 wanted frames, 735 are mixed now
  // and 0.6 joins the next call.
  carriedFrames_ = wanted - whole;
  auto remaining = static_cast<size_t>(whole);
  while (remaining > 0) {
    const size_t block = std::min(remaining, kBlockFrames);
    mixer_.Mix(std::span<float>(scratch_.data(), block * Mixer::kChannels));
    remaining -= block;
  }
}

}  // namespace engine
