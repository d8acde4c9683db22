// The three switches: stored on every toggle and read back on the next start, and the play and
// fade operations that must do nothing while their switch is off (no source started, no volume
// touched, no completion run).
#include <gtest/gtest.h>

#include <memory>

#include "core/storage.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/io/preferences.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"
#include "songs/music.h"
#include "songs/vibration.h"
#include "tests/support/bound_preferences.h"
#include "tests/support/temp_dir.h"

namespace vok {
namespace {

using audio::Music;
using audio::Sound;

const std::string kClipFile = std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio/song_0.mp3";

// Two bare audio sources in a small scene, driven by hand without a running game. Member order
// matters: context_ holds pointers to the time, mixer and tweens declared above it, and scene_ is
// built from context_.
class Switches : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switches are static and outlive a single test, so they are read again from this test's
    // fresh preferences before anything else happens.
    Restart();
    // Static, so the song file is decoded once per process and the tests share the clip.
    static const std::optional<engine::AudioClip> clip = engine::AudioClip::FromFile(kClipFile);
    ASSERT_TRUE(clip);
    // Loops over the addresses of the two members, so each pass fills in one of the pointers.
    for (engine::AudioSource** source : {&music_, &effect_}) {
      auto object = std::make_unique<engine::GameObject>("speaker");
      *source = &object->AddComponent<engine::AudioSource>();
      (*source)->SetClip(*clip);
      // The scene takes ownership of the object. The raw source pointer stays usable because
      // moving a unique_ptr does not move the object it holds.
      scene_.Add(std::move(object));
    }
  }
  void TearDown() override {
    // Unbinding comes first, so the reload no longer reads this test's preferences and its switch
    // values do not leak into the next test.
    Storage::Bind(nullptr);
    ReloadSwitches();
  }

  // A new start: the preferences file reopened and every switch read again from it.
  void Restart() {
    // The file must be reopened before the switches reload, or they would read the old preferences
    // object.
    prefs_.Reopen();
    ReloadSwitches();
  }
  static void ReloadSwitches() {
    Music::Reload();
    Sound::Reload();
    Vibration::Reload();
  }
  // Simulates time in steps of a sixtieth of a second without waiting: Run(3) makes about 180
  // steps. Each step moves the audio device first and the tweens after it, by the same amount, so
  // source clocks and fades stay together.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      // Scaled and unscaled time get the same value, so it makes no difference which of them a
      // tween follows.
      time_.unscaledDeltaTime = time_.deltaTime = 1.0f / 60;
      device_.Advance(1.0 / 60);
      tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    }
  }
  engine::Context MakeContext() {
    engine::Context c;
    c.time = &time_;
    c.mixer = &mixer_;
    c.tweens = &tweens_;
    return c;
  }

  testsupport::TempDir data_;
  testsupport::BoundPreferences prefs_{data_ / "prefs.sqlite3"};
  engine::Time time_;
  engine::Mixer mixer_;
  engine::NullAudioDevice device_{mixer_};
  engine::TweenManager tweens_;
  engine::Context context_ = MakeContext();
  engine::Scene scene_{context_};
  engine::AudioSource* music_ = nullptr;
  engine::AudioSource* effect_ = nullptr;
};

TEST_F(Switches, EveryToggleIsStoredAndReadBackOnTheNextStart) {
  struct Case {
    const char* key;
    std::function<SwitchState()> toggle;
    std::function<SwitchState()> state;
  };
  // Only the music switch takes the scene, because flipping it also mutes or unmutes the sources
  // in it.
  const Case cases[] = {
      {"states.music", [&] { return Music::ChangeState(&scene_); }, [] { return Music::state(); }},
      {"states.sound", [] { return Sound::ChangeState(); }, [] { return Sound::state(); }},
      {"states.vibration", [] { return Vibration::ChangeState(); }, [] { return Vibration::state(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.state(), SwitchState::ENABLE) << "a fresh install starts with everything on";
    EXPECT_EQ(c.toggle(), SwitchState::DISABLE);
    // The restart between toggle and check forces the value to come from the file and not from the
    // static left in memory.
    Restart();
    EXPECT_EQ(c.state(), SwitchState::DISABLE);
    // The stored numbers are fixed by this test: 1 means off and 0 means on. Swapping them would
    // reverse the choices players have already saved.
    EXPECT_EQ(Storage::GetInt(c.key), 1);
    EXPECT_EQ(c.toggle(), SwitchState::ENABLE);
    Restart();
    EXPECT_EQ(c.state(), SwitchState::ENABLE);
    EXPECT_EQ(Storage::GetInt(c.key), 0);
  }
}

TEST_F(Switches, ADamagedStoredValueReadsAsOn) {
  // 7 is neither of the two stored values, 0 and 1. It must not leave the switch off or in a third
  // state.
  Storage::SetInt("states.music", 7);
  // Written out before Restart, which reopens the file.
  Storage::Save();
  Restart();
  EXPECT_EQ(Music::state(), SwitchState::ENABLE);
}

// Music off is silence, not a stopped song: the source plays muted, so its clock (and the
// beats raised from it) runs on, and the fade completes as it would with music on.
TEST_F(Switches, WithMusicOffAFadeStartsTheSourceMutedAndItsClockRuns) {
  Music::ChangeState(&scene_);
  bool completed = false;
  Music::Fade(music_, 2, 0, 0.7f, [&](engine::AudioSource&) { completed = true; });
  // Three seconds outlast the two-second fade, so the completion must have run by the end.
  Run(3);
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_TRUE(music_->mute());
  // Close to the full three seconds, with half a second of slack. A source that was paused or
  // started late would fall short.
  EXPECT_GT(music_->time(), 2.5);
  EXPECT_TRUE(completed);
}

// The completion is counted, not flagged, so a second call would be noticed.
TEST_F(Switches, WithMusicOnAFadeStartsASilentSourceAndCompletesOnce) {
  int completed = 0;
  Music::Fade(music_, 2, 0, 0.7f, [&](engine::AudioSource&) { ++completed; });
  EXPECT_TRUE(music_->isPlaying());
  // Checked before any step runs: the fade has to set its starting volume at once, or the song
  // would be heard at the old level for a moment.
  EXPECT_FLOAT_EQ(music_->volume(), 0);
  Run(2.5);
  EXPECT_FLOAT_EQ(music_->volume(), 0.7f);
  EXPECT_EQ(completed, 1);
}

TEST_F(Switches, MusicOffMutesEverySourceWhoseClocksRunOnAndOnUnmutesThem) {
  music_->Play();
  effect_->Play();
  Music::ChangeState(&scene_);
  EXPECT_TRUE(music_->mute());
  EXPECT_TRUE(effect_->mute()) << "effects fall silent with the music";
  // The clock is noted after muting, so the later check measures only progress made while muted:
  // half a second of running must add more than 0.4.
  const double mutedAt = music_->time();
  Run(0.5);
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_GT(music_->time(), mutedAt + 0.4);
  Music::ChangeState(&scene_);
  EXPECT_FALSE(music_->mute());
  EXPECT_FALSE(effect_->mute());
}

TEST_F(Switches, WithMusicOffASoundEffectStillSoundsWhileSoundIsOn) {
  Music::ChangeState(&scene_);
  // The music switch mutes effects as well, so playing one has to leave its source unmuted or it
  // would run silently.
  Sound::Play(effect_, 1, 1);
  EXPECT_TRUE(effect_->isPlaying());
  EXPECT_FALSE(effect_->mute());
}

TEST_F(Switches, WithSoundOffPlayLeavesTheSourceAloneButStopStillStops) {
  Sound::ChangeState();
  effect_->SetVolume(0.3f);
  // With sound off, neither 0.9 nor 2.0 may reach the source. The volume stays at 0.3, ready for
  // when sound is on again.
  Sound::Play(effect_, 0.9f, 2.0f);
  EXPECT_FALSE(effect_->isPlaying());
  EXPECT_FLOAT_EQ(effect_->volume(), 0.3f);
  // Started on the source directly, past the switch, so that Stop has something to stop.
  effect_->Play();
  Sound::Stop(effect_);
  EXPECT_FALSE(effect_->isPlaying());
}

// Minus one means "keep what the source has", separately for volume and pitch. Other values
// overwrite the source's own, as the second call shows on a source that is already playing.
TEST_F(Switches, SoundPlayKeepsTheSourcesOwnValuesForMinusOne) {
  effect_->SetVolume(0.3f);
  effect_->SetPitch(1.5f);
  Sound::Play(effect_, -1, -1);
  EXPECT_TRUE(effect_->isPlaying());
  EXPECT_FLOAT_EQ(effect_->volume(), 0.3f);
  EXPECT_FLOAT_EQ(effect_->pitch(), 1.5f);
  Sound::Play(effect_, 0.8f, 1.0f);
  EXPECT_FLOAT_EQ(effect_->volume(), 0.8f);
  EXPECT_FLOAT_EQ(effect_->pitch(), 1.0f);
  Sound::Play(nullptr);  // harmless
}

TEST_F(Switches, VibrationOffNeverReachesThePlatform) {
  // The call count is static and carries over between tests, so the checks compare against this
  // starting value. Of the two calls below, only the one made with the switch on adds to it.
  const int before = Vibration::platformCalls();
  Vibration::ChangeState();
  Vibration::Vibrate(Vibration::Style::HEAVY);
  EXPECT_EQ(Vibration::platformCalls(), before);
  Vibration::ChangeState();
  Vibration::Vibrate(Vibration::Style::LIGHT);
  EXPECT_EQ(Vibration::platformCalls(), before + 1);
}

}  // namespace
}  // namespace vok
