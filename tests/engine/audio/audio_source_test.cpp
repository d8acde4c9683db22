// AudioSource in a real scene with the null device: its voice follows the object's life, its
// settings reach the mix whenever they are set, and a scene without a mixer is harmless.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/null_audio_device.h"
#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "tests/engine/audio/test_clips.h"

namespace engine {
namespace {

using test::ConstantClip;

// Declared in the order the engine must keep: the mixer outlives the scene.
struct SoundScene {
  // The mixer member exists even when withMixer is false; the context just holds a null pointer.
  // That lets a test check that the unconnected mixer handed out no voice.
  explicit SoundScene(bool withMixer = true)
      : context(MakeContext(withMixer ? &mixer : nullptr)), scene(context) {}
  // Static because it runs in the initializer list, before the scene member exists.
  static Context MakeContext(Mixer* mixer) {
    Context c;
    c.mixer = mixer;
    return c;
  }

  // An object carrying a configured source, built outside the scene and then added, as templates do.
  AudioSource& AddSource(const AudioClip& clip, bool playOnAwake, bool loop = false) {
    // The source is configured while its object belongs to no scene, so it has to hold these
    // settings until it joins one.
    auto object = std::make_unique<GameObject>("speaker");
    auto& source = object->AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetLoop(loop);
    source.playOnAwake = playOnAwake;
    // Moving the unique_ptr hands over ownership and leaves the object where it is, so the
    // returned reference stays good until the scene destroys the object.
    scene.Add(std::move(object));
    return source;
  }

  // Returns interleaved samples, two per frame. Mixing also moves the playing voices on by that
  // many frames, so a call here shifts later time() readings.
  std::vector<float> Mix(size_t frames = 1) {
    std::vector<float> out(frames * Mixer::kChannels);
    mixer.Mix(out);
    return out;
  }

  Mixer mixer;
  NullAudioDevice device{mixer};
  Context context;
  Scene scene;
};

// The pitch applies from the moment it is set and leaves the time already played alone: 0.5 s at
// pitch 1, then 0.25 s at pitch 2, gives 0.5 + 0.5 = 1.0.
TEST(AudioSource, PlayOnAwakeStartsWhenTheObjectJoinsAndKeepsTheMixerClock) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true);
  EXPECT_TRUE(source.isPlaying());
  s.device.Advance(0.5);
  EXPECT_DOUBLE_EQ(source.time(), 0.5);
  source.SetPitch(2);
  s.device.Advance(0.25);
  EXPECT_DOUBLE_EQ(source.time(), 1.0);
}

TEST(AudioSource, WithoutPlayOnAwakeItWaitsForPlay) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(s.Mix(), (std::vector<float>{0, 0}));
  source.Play();
  EXPECT_EQ(s.Mix(), (std::vector<float>{0.5f, 0.5f}));
}

// Deactivating acts as a stop, not a pause: the position goes back to 0. Had the inactive source
// accepted either call, the mix would hold 0.5 instead of silence.
TEST(AudioSource, DeactivatingStopsItAndReactivatingPlaysOnAwakeAgain) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true, /*loop=*/true);
  s.device.Advance(0.5);
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  source.Play();  // inactive: ignored
  source.PlayOneShot(ConstantClip(1, 0.5f));
  EXPECT_EQ(s.Mix(), (std::vector<float>{0, 0}));

  source.gameObject().SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST(AudioSource, PauseUnPauseStopAndSeekReachItsVoice) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true);
  s.device.Advance(0.5);
  source.Pause();
  s.device.Advance(0.5);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.5);
  source.UnPause();
  source.SetTime(1.5);
  s.device.Advance(0.25);
  EXPECT_DOUBLE_EQ(source.time(), 1.75);
  s.device.Advance(0.25);
  EXPECT_FALSE(source.isPlaying());  // ended
  source.Play();
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST(AudioSource, VolumeAndMuteApplyAtOnceAndMuteKeepsTheClock) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true);
  source.SetVolume(0.5f);
  EXPECT_EQ(s.Mix(), (std::vector<float>{0.25f, 0.25f}));
  source.SetMute(true);
  s.device.Advance(0.5);
  EXPECT_EQ(s.Mix(), (std::vector<float>{0, 0}));
  // Greater than, not equal: the two single-frame mixes moved the clock too, on top of the 0.5 s
  // spent muted.
  EXPECT_GT(source.time(), 0.5);
  source.SetMute(false);
  EXPECT_EQ(s.Mix(), (std::vector<float>{0.25f, 0.25f}));
}

TEST(AudioSource, SettingsGivenBeforeItJoinsASceneReachTheMix) {
  SoundScene s;
  auto object = std::make_unique<GameObject>("speaker");
  auto& source = object->AddComponent<AudioSource>();
  source.SetClip(ConstantClip(2, 0.5f));
  source.SetVolume(0.5f);
  source.SetLoop(true);
  EXPECT_FALSE(source.isPlaying());
  s.scene.Add(std::move(object));
  source.Play();
  EXPECT_EQ(s.Mix(), (std::vector<float>{0.25f, 0.25f}));
  // Longer than the 2 s clip, so the source is still playing only if the loop setting made before
  // joining reached the voice.
  s.device.Advance(2.5);
  EXPECT_TRUE(source.isPlaying());
}

// Destroying has two stages: the sound stops at once, but the voice returns to the mixer in
// EndFrame. The source reference must not be used after that.
TEST(AudioSource, DestroyingTheObjectGivesItsVoiceBack) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true);
  EXPECT_EQ(s.mixer.voicesInUse(), 1);
  s.scene.Destroy(source.gameObject());
  EXPECT_EQ(s.Mix(), (std::vector<float>{0, 0}));  // stopped at once
  s.scene.EndFrame();
  EXPECT_EQ(s.mixer.voicesInUse(), 0);
}

// The source's volume also scales its one-shots: 0.5 (clip) * 0.5 (one-shot) * 0.5 (source) =
// 0.125 each. After 0.2 s both 0.1 s shots have ended and the source's own 0.25 * 0.5 remains.
TEST(AudioSource, OneShotsOverlapItsOwnClipAtItsVolume) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.25f), /*playOnAwake=*/true);
  source.SetVolume(0.5f);
  source.PlayOneShot(ConstantClip(0.1, 0.5f), 0.5f);
  source.PlayOneShot(ConstantClip(0.1, 0.5f), 0.5f);
  EXPECT_EQ(s.Mix(), (std::vector<float>{0.375f, 0.375f}));  // 0.125 + 2 * 0.125
  s.device.Advance(0.2);
  EXPECT_EQ(s.Mix(), (std::vector<float>{0.125f, 0.125f}));
  EXPECT_TRUE(source.isPlaying());
}

// The latency is in output seconds, so it is multiplied by the pitch to get clip seconds: 0.5 -
// 0.1 * 1 = 0.4, then 0.5 - 0.1 * 2 = 0.3. Before playback has covered the latency the result is
// held at 0.
TEST(AudioSource, HeardTimeLagsByTheDeviceLatencyAtThePlaybackRate) {
  SoundScene s;
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true);
  s.mixer.SetOutputLatency(0.1);
  EXPECT_DOUBLE_EQ(source.heardTime(), 0.0);  // nothing heard yet
  s.device.Advance(0.5);
  EXPECT_DOUBLE_EQ(source.heardTime(), 0.4);
  source.SetPitch(2);
  EXPECT_DOUBLE_EQ(source.heardTime(), 0.3);
}

// Settings live in the source and survive without a voice, while the position belongs to the
// voice: volume() returns 0.3, but time() stays 0 even after SetTime(1).
TEST(AudioSource, ASceneWithoutAMixerKeepsSettingsAndNeverPlays) {
  SoundScene s(/*withMixer=*/false);
  AudioSource& source = s.AddSource(ConstantClip(2, 0.5f), /*playOnAwake=*/true);
  source.SetVolume(0.3f);
  source.Play();
  source.PlayOneShot(ConstantClip(1, 0.5f));
  source.SetTime(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  EXPECT_FLOAT_EQ(source.volume(), 0.3f);
  EXPECT_EQ(s.mixer.voicesInUse(), 0);
}

}  // namespace
}  // namespace engine
