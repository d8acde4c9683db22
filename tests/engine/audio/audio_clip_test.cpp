// AudioClip: whatever was decoded comes out at the mixer's rate in a shape it plays, and copies
// share one buffer instead of duplicating a song.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include "engine/audio/mixer.h"

namespace engine {
namespace {

TEST(AudioClip, ASongAtAnotherRateIsResampledToTheMixerKeepingItsLength) {
  const auto clip = AudioClip::FromFile(std::string(QUIFFLE_TEST_FIXTURES) + "/tone_mono_22050.mp3");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->pcm()->sampleRate, Mixer::kSampleRate);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frames(), 66150u);
  EXPECT_DOUBLE_EQ(clip->length(), 1.5);
}

TEST(AudioClip, MoreThanTwoChannelsAreFoldedToMono) {
  PcmBuffer six{.sampleRate = Mixer::kSampleRate, .channels = 6, .samples = {6000, 0, 0, 0, 0, 0}};
  const AudioClip clip = AudioClip::FromPcm(std::move(six));
  EXPECT_EQ(clip.channels(), 1);
  ASSERT_EQ(clip.frames(), 1u);
  EXPECT_EQ(clip.pcm()->samples[0], 1000);
}

TEST(AudioClip, CopiesShareOneBuffer) {
  const AudioClip clip =
      AudioClip::FromPcm({.sampleRate = Mixer::kSampleRate, .channels = 2, .samples = {100, 200}}, "blip");
  const AudioClip copy = clip;  // NOLINT(performance-unnecessary-copy-initialization): the point
  EXPECT_EQ(copy.pcm().get(), clip.pcm().get());
  EXPECT_EQ(copy.name(), "blip");
}

TEST(AudioClip, EmptyAndUndecodableInputGiveNoClip) {
  EXPECT_TRUE(AudioClip().empty());
  EXPECT_EQ(AudioClip().length(), 0.0);
  std::string error;
  EXPECT_FALSE(AudioClip::FromMemory(std::vector<std::uint8_t>{1, 2, 3}, "junk", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AudioClip::FromFile("/nonexistent/quiffle/effect.wav", &error));
}

}  // namespace
}  // namespace engine
