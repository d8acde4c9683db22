// SongPlayer in a real scene on the null audio device, with a shipped song decoded from its MP3,
// held in memory and streamed from its decoded file: beats follow the audio clock within 10 ms
// under uneven frame times, each beat once per pass across the loop, the play, duck and restore
// volumes, and a file that does not decode. Then what streaming adds: the same beats as in
// memory, a damaged decoded file, a folder that cannot be written.
#include "songs/song_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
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
#include "songs/streamed_song.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vok::songs {
namespace {

// A file that cannot be opened gives an empty vector, not an error, because the stream iterators
// are then equal from the start.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The path also serves as the clip's name, which a later test uses to check that a failed load did
// not replace the song.
const std::string kSong = std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio/song_0.mp3";

// The engine's frame order for what the player needs: audio, updates, tweens.
// Streamed: decoded into `folder` and played from there.
enum class Storage { MEMORY, STREAMED };

// Owns everything a player needs, one instance per case. Members are built in the order they are
// declared, so the clock, mixer and tweens exist before the context that points at them, and the
// scene comes after the context. Destruction runs in reverse, so the scene goes before the
// temporary folder its player may be streaming from.
struct SongScene {
  explicit SongScene(Storage storage = Storage::MEMORY)
      : storage(storage), context(MakeContext()), scene(context) {
    // The scene takes ownership of the object below; source and player are plain pointers into it
    // and are valid only as long as the scene keeps it.
    auto object = std::make_unique<engine::GameObject>("music");
    source = &object->AddComponent<engine::AudioSource>();
    player = &object->AddComponent<SongPlayer>();
    player->source = source;
    if (storage == Storage::STREAMED) player->decodedFolder = folder / "decoded";
    scene.Add(std::move(object));
    // The music setting is reached through static calls and does not belong to one scene, so each
    // new scene reloads it.
    audio::Music::Reload();
  }
  engine::Context MakeContext() {
    engine::Context c;
    c.time = &time;
    c.mixer = &mixer;
    c.tweens = &tweens;
    return c;
  }

  // Moves the clock and the audio device by the same amount before the updates run, so the player
  // sees this frame's audio position. Tweens come last, after any fade an update may have started.
  // Frame(0) runs the updates without moving time.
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
    // Waiting for the workers is not enough: their results are picked up during frames. The loop
    // gives them up to three frames of zero length, so the song is ready with the clock still
    // where it was.
    player->WaitForWorkers();
    for (int i = 0; i < 3 && !player->analysed(); ++i) Frame(0);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(player->analysed());
    // Guards the parameterised tests: without it a streamed case that had fallen back to memory
    // would pass while testing the wrong storage.
    ASSERT_EQ(player->clip().stream() != nullptr, storage == Storage::STREAMED);
  }

  Storage storage;
  testsupport::TempDir folder{"song-player"};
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
    // The heard time is read inside the callback, before the clock can move, so it is the position
    // at the very frame the beat was raised.
    beats.push_back({beat, scene.source->heardTime(), passes});
  }
  void SongEnd() override {
    // Counted before Play, so that any beat raised by the restart is filed under the new pass.
    ++passes;
    scene.player->Play();
  }
  SongScene& scene;
  std::vector<Heard> beats;
  int passes = 0;
};

// Frame times between 5 and 20 ms in an uneven cycle (50 to 200 frames a second).
constexpr double kUnevenFrames[] = {0.007, 0.020, 0.012, 0.016, 0.005, 0.020, 0.009, 0.014, 0.018, 0.011};

class SongPlayerOn : public testing::TestWithParam<Storage> {};
// Every TEST_P below runs twice, once for each storage, and the lambda gives the two runs readable
// suffixes in the test names.
INSTANTIATE_TEST_SUITE_P(Storage, SongPlayerOn, testing::Values(Storage::MEMORY, Storage::STREAMED),
                         [](const auto& info) {
                           return info.param == Storage::MEMORY ? "Memory" : "Streamed";
                         });

TEST_P(SongPlayerOn, BeatsLandWithin10MsOfTheirAudioMovedByTheOffsetUnderUnevenFramesAndBehindLatency) {
  const auto bytes = ReadFile(kSong);
  ASSERT_FALSE(bytes.empty());
  struct Case {
    double latency, offset;
  };
  // The offset adds to the device's latency; it never replaces it.
  for (const Case c : {Case{0.0, 0.0}, Case{0.045, 0.0}, Case{0.045, 0.12}, Case{0.0, -0.08}}) {
    // The trace names the failing combination, since all four share the assertions below.
    SCOPED_TRACE(testing::Message() << "latency " << c.latency << " offset " << c.offset);
    SongScene s(GetParam());
    s.LoadSong(bytes);
    s.mixer.SetOutputLatency(c.latency);
    s.player->SetAudioOffset(c.offset);
    Listener listener(s);
    s.player->Attach(&listener);
    s.player->SetLoop(true);
    s.player->Play();
    for (int frame = 0; s.time.unscaledTime < 20.0; ++frame)
      s.Frame(kUnevenFrames[frame % std::size(kUnevenFrames)]);
    // Without enough beats the check below would prove nothing: an empty list leaves worst at 0.
    ASSERT_GT(listener.beats.size(), 30u);
    double worst = 0;
    for (const auto& heard : listener.beats) {
      // A beat wanted before the song starts can only come as it starts.
      if (heard.beat.time < -c.offset) continue;
      // With an offset of 0.12 a beat at 1.0 is due when the listener hears 1.12, so the offset is
      // taken off before comparing. With -0.08 a beat at 0.05 would be due at -0.03, before any
      // sound, and is skipped above.
      worst = std::max(worst, std::abs(heard.heard - c.offset - heard.beat.time));
    }
    // The bound is half the longest frame of 20 ms plus 0.1 ms for rounding. Raising beats only
    // once they have passed would not meet it, as a beat could then come almost 20 ms late.
    EXPECT_LE(worst, 0.0101);
  }
}

TEST_P(SongPlayerOn, EachBeatIsRaisedOncePerPassAndTheLoopStartsAgainFromTheFirst) {
  SongScene s(GetParam());
  s.LoadSong(ReadFile(kSong));
  Listener listener(s);
  s.player->Attach(&listener);
  s.player->Attach(&listener);  // attaching twice changes nothing
  EXPECT_EQ(s.player->listenerCount(), 1u);
  s.player->SetLoop(true);
  s.player->Play();
  const double length = s.player->clip().length();
  const std::size_t perPass = s.player->analysis()->beats.size();
  // Two full lengths and five seconds more, so the third pass has begun and its first beat can be
  // checked.
  for (int frame = 0; s.time.unscaledTime < 2 * length + 5; ++frame)
    s.Frame(kUnevenFrames[frame % std::size(kUnevenFrames)]);

  ASSERT_EQ(listener.passes, 2);
  EXPECT_TRUE(s.source->isPlaying()) << "the music never stops";
  std::map<int, std::vector<int>> indexesByPass;
  // Beats keep the order they were raised in within each pass, so comparing each index with its
  // position finds a missing, repeated or misplaced beat.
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

TEST_P(SongPlayerOn, PlayDuckAndRestoreFadeOverTwoSeconds) {
  SongScene s(GetParam());
  s.LoadSong(ReadFile(kSong));
  EXPECT_FALSE(s.source->isPlaying());
  s.player->Play();
  EXPECT_TRUE(s.source->isPlaying()) << "a silent source starts with the fade";
  struct Step {
    void (SongPlayer::*call)();
    float halfway;  // volume after 1 s: moving, not there yet
    float end;
  };
  // The first row has no call because Play was already called above; its fade is the one being
  // measured.
  const Step steps[] = {{nullptr, 0, SongPlayer::kPlayVolume},
                        {&SongPlayer::Pause, 0, SongPlayer::kDuckVolume},
                        {&SongPlayer::UnPause, 0, SongPlayer::kPlayVolume}};
  // The volume each fade starts from: 1.0 before the first, then the end of the step before.
  float from = 1.0f;
  for (const Step& step : steps) {
    if (step.call) (s.player->*step.call)();
    // Sixty frames make one second, half of the fade. The second loop runs 61, one more than
    // needed, so that rounding in the summed frame times cannot leave the fade just short of its
    // end.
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
TEST_P(SongPlayerOn, WithMusicOffPlayPauseAndResumeRunTheSourceMuted) {
  SongScene s(GetParam());
  s.LoadSong(ReadFile(kSong));
  // ChangeState flips the setting, so this call turns music off and the one at the end turns it on
  // again, which must unmute the source without another Play.
  audio::Music::ChangeState(&s.scene);
  ASSERT_FALSE(audio::Music::enabled());
  s.player->Play();
  // All three calls come before any frame, so the fades they start replace one another at once;
  // none of them may stop the source.
  s.player->Pause();
  s.player->UnPause();
  for (int i = 0; i < 180; ++i) s.Frame(1.0 / 60);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_TRUE(s.source->mute());
  // Three seconds of frames have run, so a source that was stopped or held back while muted would
  // fall short of 2.5.
  EXPECT_GT(s.source->time(), 2.5);
  audio::Music::ChangeState(&s.scene);
  EXPECT_FALSE(s.source->mute());
}

TEST_P(SongPlayerOn, ASongThatDoesNotDecodeLeavesTheCurrentOnePlaying) {
  SongScene s(GetParam());
  s.LoadSong(ReadFile(kSong));
  s.player->Play();
  for (int i = 0; i < 30; ++i) s.Frame(1.0 / 60);
  std::vector<std::uint8_t> truncated = ReadFile(kSong);
  truncated.resize(300);
  // Three kinds of bad input: no bytes at all, a real song cut to its first 300 bytes, and 5000
  // equal bytes. They go to the same player in turn, so each failure must leave it fit for the
  // next.
  for (const std::vector<std::uint8_t>& bad :
       {std::vector<std::uint8_t>{}, truncated, std::vector<std::uint8_t>(5000, 0x5A)}) {
    // Stays empty until the callback runs, which tells a load that never answered from one that
    // answered with false.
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

TEST(StreamedSong, HasTheBeatsOfTheSameSongInMemoryAndIsNotDecodedAgainOnTheNextLoad) {
  const auto bytes = ReadFile(kSong);
  SongScene memory(Storage::MEMORY);
  memory.LoadSong(bytes);
  SongScene streamed(Storage::STREAMED);
  streamed.LoadSong(bytes);
  const BeatAnalysis& expected = *memory.player->analysis();
  const BeatAnalysis& got = *streamed.player->analysis();
  EXPECT_EQ(got.bpm, expected.bpm);
  ASSERT_EQ(got.beats.size(), expected.beats.size());
  // Compared exactly, with no tolerance: where the samples are kept must not change the analysis
  // at all.
  for (std::size_t i = 0; i < got.beats.size(); ++i) EXPECT_EQ(got.beats[i], expected.beats[i]) << i;
  EXPECT_EQ(streamed.player->clip().frames(), memory.player->clip().frames());

  // The file's path follows from the folder and a key made from the song's bytes, so the test can
  // find it without asking the player.
  const std::string decoded = DecodedSongPath(streamed.player->decodedFolder, SongBytesKey(bytes));
  const auto written = std::filesystem::last_write_time(decoded);
  SongScene again(Storage::STREAMED);
  // Each scene has a temporary folder of its own, so the new player is pointed at the first one's
  // before loading; otherwise it would find nothing to reuse.
  again.player->decodedFolder = streamed.player->decodedFolder;
  again.LoadSong(bytes);
  EXPECT_EQ(std::filesystem::last_write_time(decoded), written) << "the decoded file is taken as it is";
}

TEST(StreamedSong, ADamagedDecodedFileIsLoggedAndDecodedAgain) {
  const auto bytes = ReadFile(kSong);
  SongScene s(Storage::STREAMED);
  s.LoadSong(bytes);
  const std::string decoded = DecodedSongPath(s.player->decodedFolder, SongBytesKey(bytes));
  const auto whole = std::filesystem::file_size(decoded);
  std::filesystem::resize_file(decoded, whole / 2);  // a crash or a cache cleaner cut it
  // Capture starts after the first load, so the line it finds can only come from the load of the
  // damaged file.
  testsupport::LogCapture log;
  SongScene next(Storage::STREAMED);
  next.player->decodedFolder = s.player->decodedFolder;
  next.LoadSong(bytes);
  EXPECT_TRUE(log.Contains("is damaged")) << "one line says what was wrong";
  EXPECT_EQ(std::filesystem::file_size(decoded), whole);
  EXPECT_EQ(next.player->analysis()->beats.size(), s.player->analysis()->beats.size());
}

TEST(StreamedSong, AFolderThatCannotBeWrittenKeepsTheSongInMemory) {
  SongScene s(Storage::STREAMED);
  std::ofstream(s.folder / "file") << "not a folder";
  // A path below a regular file can never be created as a folder, whatever rights the test runs
  // with.
  s.player->decodedFolder = s.folder / "file/decoded";
  testsupport::LogCapture log;
  bool ok = false;
  // Load is called directly because LoadSong insists that a streamed scene ends up with a stream,
  // and here the clip must hold its samples in memory instead.
  s.player->Load(ReadFile(kSong), kSong, [&](bool result, const std::string&) { ok = result; });
  s.player->WaitForWorkers();
  for (int i = 0; i < 3 && !s.player->analysed(); ++i) s.Frame(0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(s.player->analysed());
  EXPECT_NE(s.player->clip().pcm(), nullptr);
  EXPECT_TRUE(log.Contains("held in memory"));
}

TEST(StreamedSong, OnlyTheNewestDecodedFilesAreKeptAndPartialOnesLeftByACrashGo) {
  testsupport::TempDir folder{"decoded-songs"};
  const std::string stale = folder / "0000000000000001.pcm.99-0.part";
  const std::string fresh = folder / "0000000000000002.pcm.99-1.part";  // perhaps being written now
  for (const std::string& partial : {stale, fresh}) std::ofstream(partial) << "half a song";
  // Age is what separates the two partial files: the stale one is made two hours old, while the
  // fresh one keeps the time it was just written.
  std::filesystem::last_write_time(stale,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  std::vector<std::string> made;
  for (int song = 0; song < 6; ++song) {
    // Long enough to stream; each one other bytes.
    std::vector<std::uint8_t> bytes = ReadFile(kSong);
    // Changing the last byte with 1 to 6 gives six different songs, none equal to the original, so
    // each gets its own key and its own decoded file.
    bytes.back() ^= static_cast<std::uint8_t>(song + 1);
    std::string error;
    ASSERT_TRUE(OpenStreamedSong(bytes, "song", folder.path(), error)) << error;
    made.push_back(DecodedSongPath(folder.path(), SongBytesKey(bytes)));
    // File times can be coarse: make the order plain.
    std::filesystem::last_write_time(
        made.back(), std::filesystem::file_time_type::clock::now() + std::chrono::seconds(song));
  }
  // True for the last kDecodedSongsKept of the six files. If that were 2, index 4 gives 6 >= 6 and
  // is kept, while index 3 gives 5 and must be gone.
  for (std::size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(std::filesystem::exists(made[i]), i + kDecodedSongsKept >= made.size()) << i;
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));
}

}  // namespace
}  // namespace vok::songs
