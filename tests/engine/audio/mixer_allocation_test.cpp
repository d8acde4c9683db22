// The device thread must never allocate: a real-time callback that waits on the heap stutters.
// This program counts every operator new, per thread, to hold Mix and the null device to that.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/pcm_file.h"
#include "engine/audio/pcm_stream.h"
#include "tests/engine/audio/test_clips.h"
#include "tests/support/counting_new.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// Two seconds: longer than a stream's ring, so it is worth streaming.
std::vector<std::uint8_t> ToneMp3() {
  std::ifstream in(std::string(QUIFFLE_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone_stereo_44100.mp3",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  // A streamed song, started near its end so that it wraps and its ring starts again.
  testsupport::TempDir folder{"mixer-allocations"};
  std::string error;
  ASSERT_TRUE(DecodeToPcmFile(ToneMp3(), 1, folder / "song.pcm", error)) << error;
  const std::shared_ptr<PcmStream> stream = PcmStream::Open(folder / "song.pcm", error);
  ASSERT_TRUE(stream) << error;
  const VoiceId streamed = mixer.CreateVoice();
  mixer.SetClip(streamed, AudioClip::FromStream(stream));
  mixer.SetLoop(streamed, true);
  mixer.Seek(streamed, 1.5);
  mixer.Play(streamed);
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
