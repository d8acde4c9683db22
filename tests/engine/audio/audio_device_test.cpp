// Choosing the device: headless runs and machines without a real sound output both get the
// frame-clocked null device, with no latency to correct for.
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/mixer.h"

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

}  // namespace
}  // namespace engine
