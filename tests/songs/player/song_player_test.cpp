// SongPlayer in a real scene on the null audio device, with a shipped song decoded from its MP3:
// beats follow the audio clock within 10 ms under uneven frame times, each beat once per pass
// across the loop, the play, duck and restore volumes, and a file that does not decode.
#include "songs/song_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"
#include "songs/music.h"

namespace vok::songs {
namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kSong = std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio/song_0.mp3";

// The engine's frame order for what the player needs: audio, updates, tweens.
struct SongScene {
  SongScene() : context(MakeContext()), scene(context) {
    auto object = std::make_unique<engine::GameObject>("music");
    source = &object->AddComponent<engine::AudioSource>();
    player = &object->AddComponent<SongPlayer>();
    player->source = source;
    scene.Add(std::move(object));
    audio::Music::Reload();
  }
  engine::Context MakeContext() {
    engine::Context c;
    c.time = &time;
    c.mixer = &mixer;
    c.tweens = &tweens;
    return c;
  }

  void Frame(double seconds) {
    time.unscaledDeltaTime = time.deltaTime = static_cast<float>(seconds);
    time.unscaledTime += seconds;
    time.time += seconds;
    ++time.frameCount;
    device.Advance(seconds);
    scene.RunStarts();
    scene.RunUpdate();
    tweens.Update(time.deltaTime, time.unscaledDeltaTime);
  }

  // Decoded and analysed, as a device would have it a moment after loading.
  void LoadSong(const std::vector<std::uint8_t>& bytes) {
    bool decoded = false;
    player->Load(bytes, kSong, [&](bool ok, const std::string& error) {
      decoded = true;
      EXPECT_TRUE(ok) << error;
    });
    player->WaitForWorkers();
    for (int i = 0; i < 3 && !player->analysed(); ++i) Frame(0);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(player->analysed());
  }

  engine::Time time;
  engine::Mixer mixer;
  engine::NullAudioDevice device{mixer};
  engine::TweenManager tweens;
  engine::Context context;
  engine::Scene scene;
  engine::AudioSource* source = nullptr;
  SongPlayer* player = nullptr;
};

// Records every beat with what the listener heard when it was raised; restarts the song at its
// end, as the song controller does.
struct Listener : SongPlayer::Listener {
  struct Heard {
    application::BeatRecord beat;
    double heard;
    int pass;
  };
  explicit Listener(SongScene& s) : scene(s) {}
  void Beat(const application::BeatRecord& beat) override {
    beats.push_back({beat, scene.source->heardTime(), passes});
  }
  void SongEnd() override {
    ++passes;
    scene.player->Play();
  }
  SongScene& scene;
  std::vector<Heard> beats;
  int passes = 0;
};

// Frame times between 5 and 20 ms in an uneven cycle (50 to 200 frames a second).
constexpr double kUnevenFrames[] = {0.007, 0.020, 0.012, 0.016, 0.005, 0.020, 0.009, 0.014, 0.018, 0.011};

TEST(SongPlayer, BeatsLandWithin10MsOfTheirAudioMovedByTheOffsetUnderUnevenFramesAndBehindLatency) {
  const auto bytes = ReadFile(kSong);
  ASSERT_FALSE(bytes.empty());
  struct Case {
    double latency, offset;
  };
  // The offset adds to the device's latency; it never replaces it.
  for (const Case c : {Case{0.0, 0.0}, Case{0.045, 0.0}, Case{0.045, 0.12}, Case{0.0, -0.08}}) {
    SCOPED_TRACE(testing::Message() << "latency " << c.latency << " offset " << c.offset);
    SongScene s;
    s.LoadSong(bytes);
    s.mixer.SetOutputLatency(c.latency);
    s.player->SetAudioOffset(c.offset);
    Listener listener(s);
    s.player->Attach(&listener);
    s.player->SetLoop(true);
    s.player->Play();
    for (int frame = 0; s.time.unscaledTime < 20.0; ++frame)
      s.Frame(kUnevenFrames[frame % std::size(kUnevenFrames)]);
    ASSERT_GT(listener.beats.size(), 30u);
    double worst = 0;
    for (const auto& heard : listener.beats) {
      // A beat wanted before the song starts can only come as it starts.
      if (heard.beat.time < -c.offset) continue;
      worst = std::max(worst, std::abs(heard.heard - c.offset - heard.beat.time));
    }
    EXPECT_LE(worst, 0.0101);
  }
}

TEST(SongPlayer, EachBeatIsRaisedOncePerPassAndTheLoopStartsAgainFromTheFirst) {
  SongScene s;
  s.LoadSong(ReadFile(kSong));
  Listener listener(s);
  s.player->Attach(&listener);
  s.player->Attach(&listener);  // attaching twice changes nothing
  EXPECT_EQ(s.player->listenerCount(), 1u);
  s.player->SetLoop(true);
  s.player->Play();
  const double length = s.player->clip().length();
  const std::size_t perPass = s.player->analysis()->beats.size();
  for (int frame = 0; s.time.unscaledTime < 2 * length + 5; ++frame)
    s.Frame(kUnevenFrames[frame % std::size(kUnevenFrames)]);

  ASSERT_EQ(listener.passes, 2);
  EXPECT_TRUE(s.source->isPlaying()) << "the music never stops";
  std::map<int, std::vector<int>> indexesByPass;
  for (const auto& heard : listener.beats) indexesByPass[heard.pass].push_back(heard.beat.index);
  for (int pass : {0, 1}) {
    const std::vector<int>& indexes = indexesByPass[pass];
    ASSERT_EQ(indexes.size(), perPass) << "pass " << pass;
    for (std::size_t i = 0; i < indexes.size(); ++i)
      ASSERT_EQ(indexes[i], static_cast<int>(i)) << "pass " << pass;
  }
  ASSERT_FALSE(indexesByPass[2].empty());
  EXPECT_EQ(indexesByPass[2].front(), 0);
}

TEST(SongPlayer, PlayDuckAndRestoreFadeOverTwoSeconds) {
  SongScene s;
  s.LoadSong(ReadFile(kSong));
  EXPECT_FALSE(s.source->isPlaying());
  s.player->Play();
  EXPECT_TRUE(s.source->isPlaying()) << "a silent source starts with the fade";
  struct Step {
    void (SongPlayer::*call)();
    float halfway;  // volume after 1 s: moving, not there yet
    float end;
  };
  const Step steps[] = {{nullptr, 0, SongPlayer::kPlayVolume},
                        {&SongPlayer::Pause, 0, SongPlayer::kDuckVolume},
                        {&SongPlayer::UnPause, 0, SongPlayer::kPlayVolume}};
  float from = 1.0f;
  for (const Step& step : steps) {
    if (step.call) (s.player->*step.call)();
    for (int i = 0; i < 60; ++i) s.Frame(1.0 / 60);
    const float halfway = s.source->volume();
    EXPECT_NEAR(halfway, (from + step.end) / 2, 0.02f) << "an in-out sine is halfway at half time";
    for (int i = 0; i < 61; ++i) s.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(s.source->volume(), step.end);
    EXPECT_TRUE(s.source->isPlaying()) << "ducking never stops the music";
    from = step.end;
  }
}

// Music off is silence, not a stopped song: the beats must go on.
TEST(SongPlayer, WithMusicOffPlayPauseAndResumeRunTheSourceMuted) {
  SongScene s;
  s.LoadSong(ReadFile(kSong));
  audio::Music::ChangeState(&s.scene);
  ASSERT_FALSE(audio::Music::enabled());
  s.player->Play();
  s.player->Pause();
  s.player->UnPause();
  for (int i = 0; i < 180; ++i) s.Frame(1.0 / 60);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_TRUE(s.source->mute());
  EXPECT_GT(s.source->time(), 2.5);
  audio::Music::ChangeState(&s.scene);
  EXPECT_FALSE(s.source->mute());
}

TEST(SongPlayer, ASongThatDoesNotDecodeLeavesTheCurrentOnePlaying) {
  SongScene s;
  s.LoadSong(ReadFile(kSong));
  s.player->Play();
  for (int i = 0; i < 30; ++i) s.Frame(1.0 / 60);
  std::vector<std::uint8_t> truncated = ReadFile(kSong);
  truncated.resize(300);
  for (const std::vector<std::uint8_t>& bad :
       {std::vector<std::uint8_t>{}, truncated, std::vector<std::uint8_t>(5000, 0x5A)}) {
    std::optional<bool> ok;
    s.player->Load(bad, "bad.mp3", [&](bool result, const std::string&) { ok = result; });
    s.player->WaitForWorkers();
    s.Frame(1.0 / 60);
    ASSERT_TRUE(ok.has_value());
    EXPECT_FALSE(*ok);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_EQ(s.player->clip().name(), kSong);
    EXPECT_TRUE(s.player->analysed());
  }
}

}  // namespace
}  // namespace vok::songs
