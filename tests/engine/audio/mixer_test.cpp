// The mixer through the null device: the voice clock (exact positions, pitch, pause, loops, ends)
// and the mix itself (sums, clamping, volumes, stale handles, one-shots).
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/null_audio_device.h"
#include "tests/engine/audio/test_clips.h"

namespace engine {
namespace {

using test::ConstantClip;
using test::RampClip;

// Length of one sample frame in seconds, so that expected positions can be written as whole frame
// counts.
constexpr double kFrame = 1.0 / Mixer::kSampleRate;

// A mixer with one playing voice of the given clip, advanced through the null device.
struct OneVoice {
  // The voice is already playing from position 0 when the constructor returns; tests that need it
  // stopped must call Stop first.
  explicit OneVoice(const AudioClip& clip, bool loop = false) {
    voice = mixer.CreateVoice();
    mixer.SetClip(voice, clip);
    mixer.SetLoop(voice, loop);
    mixer.Play(voice);
  }
  Mixer mixer;
  NullAudioDevice device{mixer};
  VoiceId voice;
};

// Besides returning the samples, this moves the playing voices on by the given number of frames.
// The fill value lies outside the clamped output range, so a sample left unwritten cannot pass for
// sound.
std::vector<float> MixFrames(Mixer& mixer, size_t frames) {
  std::vector<float> out(frames * Mixer::kChannels, 99.0f);  // Mix must overwrite, not add
  mixer.Mix(out);
  return out;
}

// One run of the clock: Advance(step) is called steps times at the given pitch.
struct ClockCase {
  const char* name;
  double step;
  int steps;
  float pitch;
  double expected;  // seconds into the clip
};

class VoiceClock : public testing::TestWithParam<ClockCase> {};

TEST_P(VoiceClock, PositionIsTheTimeMixedTimesThePitch) {
  const ClockCase& c = GetParam();
  // Ten seconds is longer than the furthest case reaches (3 s), so no voice ends or wraps here.
  OneVoice one(ConstantClip(10, 0.1f));
  one.mixer.SetPitch(one.voice, c.pitch);
  for (int i = 0; i < c.steps; ++i) one.device.Advance(c.step);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), c.expected);
  EXPECT_TRUE(one.mixer.IsPlaying(one.voice));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceClock,
    testing::Values(ClockCase{"SixtyFramesOfASixtieth", 1.0 / 60, 60, 1, 1.0},
                    ClockCase{"SevenFramesOfASixtieth", 1.0 / 60, 7, 1, 5145 * kFrame},
                    // A frame rate that does not divide the sample rate: the fraction is carried.
                    ClockCase{"ThreeHundredFramesAt144Hz", 1.0 / 144, 300, 1, 91875 * kFrame},
                    ClockCase{"TwoHalfSamples", 0.5 * kFrame, 2, 1, kFrame},
                    ClockCase{"PitchTwo", 0.5, 3, 2, 3.0}, ClockCase{"PitchHalf", 0.5, 3, 0.5f, 0.75},
                    ClockCase{"PitchZeroHolds", 0.5, 3, 0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The paused 0.5 s leaves no trace: 0.25 before and 0.25 after make 0.5. A voice paused by itself
// reports IsPaused and not IsPlaying, unlike one held by the global pause.
TEST(VoiceClock, PauseStopsTheClockAndUnPauseGoesOnFromThere) {
  OneVoice one(ConstantClip(2, 0.1f));
  one.device.Advance(0.25);
  one.mixer.Pause(one.voice);
  EXPECT_FALSE(one.mixer.IsPlaying(one.voice));
  EXPECT_TRUE(one.mixer.IsPaused(one.voice));
  one.device.Advance(0.5);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.25);
  EXPECT_EQ(MixFrames(one.mixer, 4), std::vector<float>(8, 0.0f));

  one.mixer.UnPause(one.voice);
  one.device.Advance(0.25);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.5);
}

// The global pause leaves each voice's own state alone, so IsPlaying stays true though the clock
// stands still and the output is silent. Lifting it needs no call per voice.
TEST(VoiceClock, GlobalPauseSilencesAndFreezesEveryVoiceButKeepsThemPlaying) {
  OneVoice one(ConstantClip(2, 0.5f));
  one.device.Advance(0.25);
  one.mixer.SetPaused(true);
  one.device.Advance(1.0);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.25);
  EXPECT_TRUE(one.mixer.IsPlaying(one.voice));
  EXPECT_EQ(MixFrames(one.mixer, 2), std::vector<float>(4, 0.0f));

  one.mixer.SetPaused(false);
  EXPECT_EQ(MixFrames(one.mixer, 1), (std::vector<float>{0.5f, 0.5f}));
}

TEST(VoiceClock, LoopingVoiceWrapsAtTheEndOfTheClip) {
  OneVoice one(ConstantClip(1, 0.1f), /*loop=*/true);
  one.device.Advance(1.25);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.25);
  // Two whole laps of the 1 s clip in a single Advance, so the position has to come out where it
  // was.
  one.device.Advance(2.0);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.25);
  EXPECT_TRUE(one.mixer.IsPlaying(one.voice));
}

// Six frames reach 9, the seventh reaches 10.5 and wraps to 0.5, the eighth lands on 2. Restarting
// at exactly 0 on the wrap would give 1.5 instead.
TEST(VoiceClock, LoopKeepsTheFractionOfASampleAcrossTheWrap) {
  OneVoice one(RampClip(10), /*loop=*/true);
  one.mixer.SetPitch(one.voice, 1.5f);
  one.device.Advance(8 * kFrame);  // 8 frames at 1.5: 12 into a 10-frame clip
  EXPECT_NEAR(one.mixer.Position(one.voice), 2 * kFrame, 1e-12);
}

struct EndCase {
  const char* name;
  double advance;
};

class NonLoopingVoice : public testing::TestWithParam<EndCase> {};

// A voice that runs out ends up as if Stop had been called: neither playing nor paused, rewound to
// 0 and silent.
TEST_P(NonLoopingVoice, EndsStoppedAtTheStart) {
  OneVoice one(ConstantClip(0.5, 0.1f));
  one.device.Advance(GetParam().advance);
  EXPECT_FALSE(one.mixer.IsPlaying(one.voice));
  EXPECT_FALSE(one.mixer.IsPaused(one.voice));
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.0);
  EXPECT_EQ(MixFrames(one.mixer, 2), std::vector<float>(4, 0.0f));
}

// The first case is the boundary: a voice is over as soon as its position reaches the clip's
// length, without a further frame being mixed.
INSTANTIATE_TEST_SUITE_P(Cases, NonLoopingVoice,
                         testing::Values(EndCase{"ExactlyItsLength", 0.5}, EndCase{"PastItsLength", 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of that boundary: the clip has 22050 frames and 22049 have been mixed.
TEST(NonLoopingVoice, IsStillPlayingOneSampleBeforeItsEnd) {
  OneVoice one(ConstantClip(0.5, 0.1f));
  one.device.Advance(0.5 - kFrame);
  EXPECT_TRUE(one.mixer.IsPlaying(one.voice));
}

// Seek works on a stopped voice and the next Play starts from there: 1.5 + 0.25 = 1.75. Play on a
// voice that is already playing goes back to 0, and Play on a paused one sets it going again.
TEST(VoiceControl, PlayFromStoppedStartsAtTheSeekedPositionAndRestartsWhenPlaying) {
  OneVoice one(ConstantClip(2, 0.1f));
  one.mixer.Stop(one.voice);
  one.mixer.Seek(one.voice, 1.5);
  one.mixer.Play(one.voice);
  one.device.Advance(0.25);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 1.75);

  one.mixer.Play(one.voice);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.0);
  one.mixer.Pause(one.voice);
  one.mixer.Play(one.voice);
  EXPECT_TRUE(one.mixer.IsPlaying(one.voice));
}

TEST(VoiceControl, SeekIsClampedToTheClipAndKeepsAPlayingVoicePlaying) {
  OneVoice one(ConstantClip(2, 0.1f));
  one.mixer.Seek(one.voice, -3);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.0);
  one.mixer.Seek(one.voice, 1.0);
  one.device.Advance(0.5);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 1.5);
  // Clamped to the clip's length of 2 s. The seek itself does not end the voice, since an ended
  // voice would report 0; the next mixed frame does.
  one.mixer.Seek(one.voice, 60);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 2.0);
  one.device.Advance(kFrame);
  EXPECT_FALSE(one.mixer.IsPlaying(one.voice));
}

TEST(VoiceControl, StopRewindsAndPlayWithoutAClipDoesNothing) {
  OneVoice one(ConstantClip(2, 0.1f));
  one.device.Advance(0.5);
  one.mixer.Stop(one.voice);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.0);
  EXPECT_FALSE(one.mixer.IsPlaying(one.voice));

  // A voice that was never given a clip has nothing to play, so Play leaves it stopped.
  const VoiceId bare = one.mixer.CreateVoice();
  one.mixer.Play(bare);
  EXPECT_FALSE(one.mixer.IsPlaying(bare));
}

TEST(Mixing, SumsVoicesAndClampsTheResult) {
  struct Case {
    float a, b, expected;
  };
  // The last two sums are 1.5 and -1.5, beyond full scale, and must come out as 1 and -1.
  for (const Case c : {Case{0.4f, 0.3f, 0.7f}, Case{0.8f, 0.7f, 1.0f}, Case{-0.8f, -0.7f, -1.0f}}) {
    Mixer mixer;
    for (const float level : {c.a, c.b}) {
      const VoiceId v = mixer.CreateVoice();
      mixer.SetClip(v, ConstantClip(1, level));
      mixer.Play(v);
    }
    const auto out = MixFrames(mixer, 1);
    // Within two 16-bit steps: the clips hold their levels as 16-bit samples.
    EXPECT_NEAR(out[0], c.expected, 2.0f / 32768) << c.a << " + " << c.b;
    EXPECT_NEAR(out[1], c.expected, 2.0f / 32768) << c.a << " + " << c.b;
  }
}

// The two volumes multiply: 0.5 * 0.5 * 1 = 0.25. In the last case a voice volume of 3 counts as
// 1: unlimited, it would give 1.5, clamped to 1.0 at the output, not 0.5. The levels are exact in
// binary, so plain equality works.
TEST(Mixing, VoiceAndMasterVolumesScaleAndZeroIsSilent) {
  struct Case {
    float voice, master, expected;
  };
  for (const Case c : {Case{1, 1, 0.5f}, Case{0.5f, 1, 0.25f}, Case{1, 0.5f, 0.25f}, Case{0, 1, 0},
                       Case{1, 0, 0}, Case{3, 1, 0.5f}}) {
    OneVoice one(ConstantClip(1, 0.5f));
    one.mixer.SetVolume(one.voice, c.voice);
    one.mixer.SetMasterVolume(c.master);
    EXPECT_EQ(MixFrames(one.mixer, 1), (std::vector<float>{c.expected, c.expected}))
        << "voice " << c.voice << " master " << c.master;
  }
}

TEST(Mixing, KeepsStereoSidesApartAndSpreadsMonoToBoth) {
  OneVoice stereo(ConstantClip(1, 0.25f, -0.5f));
  EXPECT_EQ(MixFrames(stereo.mixer, 1), (std::vector<float>{0.25f, -0.5f}));
  OneVoice mono(RampClip(100));
  // Seek takes seconds, so frame 50 is given as 50 * kFrame. Frame n of the ramp holds n *
  // kRampStep, which makes the value heard show the frame it was read from.
  mono.mixer.Seek(mono.voice, 50 * kFrame);
  const auto out = MixFrames(mono.mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 50 * test::kRampStep);
  EXPECT_FLOAT_EQ(out[1], 50 * test::kRampStep);
}

// At half speed the four output frames read positions 0, 0.5, 1 and 1.5. The second and fourth
// fall between samples and must be the mean of their neighbours, 0.5 and 1.5 ramp steps.
TEST(Mixing, FractionalPitchInterpolatesBetweenSamples) {
  OneVoice one(RampClip(100));
  one.mixer.SetPitch(one.voice, 0.5f);
  const auto out = MixFrames(one.mixer, 4);
  for (int f = 0; f < 4; ++f) EXPECT_NEAR(out[2 * f], 0.5f * f * test::kRampStep, 1e-9f) << "frame " << f;
}

// With a single slot the second voice has to reuse the first one's index, yet the handles must
// differ. Calls through the old one are then ignored; otherwise Stop and SetVolume would silence
// the new owner.
TEST(Voices, AReleasedHandleNoLongerControlsItsReusedSlot) {
  Mixer mixer(1);
  const VoiceId old = mixer.CreateVoice();
  mixer.ReleaseVoice(old);
  const VoiceId reused = mixer.CreateVoice();
  ASSERT_TRUE(reused.valid());
  EXPECT_EQ(reused.index, old.index);
  EXPECT_NE(reused, old);

  mixer.SetClip(reused, ConstantClip(1, 0.5f));
  mixer.Play(reused);
  mixer.Stop(old);
  mixer.SetVolume(old, 0);
  EXPECT_TRUE(mixer.IsPlaying(reused));
  EXPECT_FALSE(mixer.IsPlaying(old));
  EXPECT_EQ(MixFrames(mixer, 1), (std::vector<float>{0.5f, 0.5f}));
}

// Running out of voices is reported through an invalid handle, which the other calls accept and
// ignore, so callers need not check before playing.
TEST(Voices, CreatingPastTheLimitGivesANullHandle) {
  Mixer mixer(2);
  EXPECT_TRUE(mixer.CreateVoice().valid());
  EXPECT_TRUE(mixer.CreateVoice().valid());
  const VoiceId none = mixer.CreateVoice();
  EXPECT_FALSE(none.valid());
  mixer.Play(none);  // harmless
  EXPECT_FALSE(mixer.IsPlaying(none));
}

// The mixer has two slots and the shot takes one, so creating two voices afterwards succeeds only
// if the ended shot gave its slot back without a ReleaseVoice call.
TEST(Voices, AnEndedOneShotGivesItsVoiceBack) {
  Mixer mixer(2);
  NullAudioDevice device(mixer);
  const VoiceId shot = mixer.PlayOneShot(ConstantClip(0.1, 0.5f), 0.5f);
  ASSERT_TRUE(shot.valid());
  EXPECT_EQ(MixFrames(mixer, 1), (std::vector<float>{0.25f, 0.25f}));
  device.Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(shot));
  EXPECT_TRUE(mixer.CreateVoice().valid());
  EXPECT_TRUE(mixer.CreateVoice().valid());
}

// Such a step is dropped whole: no frame is mixed and the voice stays at 0.
TEST(NullAudioDevice, IgnoresNegativeAndNonFiniteTime) {
  OneVoice one(ConstantClip(2, 0.1f));
  for (const double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    one.device.Advance(bad);
  EXPECT_DOUBLE_EQ(one.mixer.Position(one.voice), 0.0);
  EXPECT_EQ(one.mixer.mixedFrames(), 0u);
  EXPECT_EQ(one.mixer.OutputLatency(), 0.0);
}

}  // namespace
}  // namespace engine
