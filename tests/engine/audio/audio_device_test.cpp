// Choosing the device: headless runs and machines without a real sound output both get the
// frame-clocked null device, with no latency to correct for. SDL's disk driver, given a file,
// records what the real output path plays.
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"
#include "tests/engine/audio/test_clips.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

TEST(OpenAudioDevice, HeadlessGivesTheNullDevice) {
  Mixer mixer;
  mixer.SetOutputLatency(0.5);
  const auto device = OpenAudioDevice(mixer, /*headless=*/true);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->IsNull());
  EXPECT_EQ(mixer.OutputLatency(), 0.0);
}

TEST(OpenAudioDevice, FallsBackToTheNullDeviceWhenSdlHasOnlyASilentDriver) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  const auto device = OpenAudioDevice(mixer, /*headless=*/false);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->IsNull());
  device->Advance(0.5);
  EXPECT_EQ(mixer.mixedFrames(), 22050u);
}

TEST(OpenAudioDevice, SdlOutputPlaysTheMixThroughItsCallback) {
  testsupport::TempDir dir("audio-disk");
  const std::string file = dir / "out.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Mixer mixer;
  const AudioClip clip = test::ConstantClip(5.0, 0.25f, -0.5f);
  const VoiceId voice = mixer.CreateVoice();
  mixer.SetClip(voice, clip);
  mixer.Play(voice);
  {
    const auto device = OpenAudioDevice(mixer, /*headless=*/false);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(device);
    ASSERT_FALSE(device->IsNull());
    EXPECT_GT(mixer.OutputLatency(), 0.0);
    // The driver plays in real time: wait (bounded) until a few buffers have gone out.
    for (int i = 0; i < 500 && mixer.mixedFrames() < 8192; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(mixer.mixedFrames(), 8192u);
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples(4096);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(float)));
  ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    ASSERT_FLOAT_EQ(samples[i], 0.25f) << "frame " << i / 2;
    ASSERT_FLOAT_EQ(samples[i + 1], -0.5f) << "frame " << i / 2;
  }
}

}  // namespace
}  // namespace engine
