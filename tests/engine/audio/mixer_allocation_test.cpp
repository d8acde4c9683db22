// The device thread must never allocate: a real-time callback that waits on the heap stutters.
// This program counts every operator new, per thread, to hold Mix and the null device to that.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "tests/engine/audio/test_clips.h"
#include "tests/support/counting_new.h"

namespace engine {
namespace {

TEST(MixerAllocations, MixingLoopsEndsAndPausesAllocatesNothing) {
  Mixer mixer;
  const VoiceId looping = mixer.CreateVoice();
  mixer.SetClip(looping, test::ConstantClip(0.01, 0.2f, -0.2f));
  mixer.SetLoop(looping, true);
  mixer.Play(looping);
  const VoiceId stretched = mixer.CreateVoice();
  mixer.SetClip(stretched, test::RampClip(1000));
  mixer.SetPitch(stretched, 1.5f);
  mixer.Play(stretched);
  mixer.PlayOneShot(test::ConstantClip(0.005, 0.3f));  // ends inside the first buffers
  NullAudioDevice device(mixer);
  std::vector<float> buffer(512 * Mixer::kChannels);

  const long long before = testsupport::ThreadAllocationsSoFar();
  for (int i = 0; i < 100; ++i) {
    mixer.Mix(buffer);
    if (i == 50) mixer.SetPaused(true);
    if (i == 60) mixer.SetPaused(false);
  }
  device.Advance(1.0);
  EXPECT_EQ(testsupport::ThreadAllocationsSoFar() - before, 0);
}

}  // namespace
}  // namespace engine
