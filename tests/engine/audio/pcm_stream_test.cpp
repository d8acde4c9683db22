// A song streamed from its decoded file against the same song in memory: the same samples and the
// same positions through seeks, pauses, pitch and the loop's wrap; reads that never wait on the
// disk; and files that are damaged before or while they play.
#include "engine/audio/pcm_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/pcm_file.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

constexpr double kSeconds = 3.0;

// Every sample tells its frame and channel apart from its neighbours', so a frame read from the
// wrong place, or a blend with the wrong partner, shows.
PcmBuffer Pattern(int channels, double seconds = kSeconds) {
  PcmBuffer pcm{.sampleRate = Mixer::kSampleRate, .channels = channels, .samples = {}};
  const auto frames = static_cast<size_t>(seconds * Mixer::kSampleRate);
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(
          static_cast<std::int16_t>((f * 37 + static_cast<size_t>(c) * 11000) % 60000 - 30000));
  }
  return pcm;
}

std::vector<std::uint8_t> WavOf(const PcmBuffer& pcm) {
  test::WavLayout layout;
  layout.channels = static_cast<unsigned>(pcm.channels);
  layout.sampleRate = static_cast<std::uint32_t>(pcm.sampleRate);
  layout.samples = pcm.samples;
  return test::MakeWav(layout);
}

struct StreamedSong {
  explicit StreamedSong(int channels = 2) : pcm(Pattern(channels)) {
    std::string error;
    const auto info = DecodeToPcmFile(WavOf(pcm), 42, path, error);
    EXPECT_TRUE(info) << error;
    stream = PcmStream::Open(path, error);
    EXPECT_TRUE(stream) << error;
  }
  [[nodiscard]] AudioClip Streamed() const { return AudioClip::FromStream(stream, "streamed"); }
  [[nodiscard]] AudioClip InMemory() const { return AudioClip::FromPcm(pcm, "memory"); }

  testsupport::TempDir folder{"pcm-stream"};
  std::string path = folder / "song.pcm";
  PcmBuffer pcm;
  std::shared_ptr<PcmStream> stream;
};

// One mixer with one voice, mixed by blocks.
struct OneVoice {
  explicit OneVoice(const AudioClip& clip) {
    mixer.SetClip(voice, clip);
    mixer.SetVolume(voice, 0.5f);  // no clamping at the output: the sums show as they are
  }
  std::vector<float> Mix(size_t frames) {
    std::vector<float> out(frames * Mixer::kChannels);
    mixer.Mix(out);
    return out;
  }
  Mixer mixer;
  NullAudioDevice device{mixer};  // mixes on this thread: streamed voices wait for their frames
  VoiceId voice = mixer.CreateVoice();
};

TEST(StreamedVoice, PlaysTheInMemorySamplesAtTheSamePositionsThroughSeeksPausesPitchAndTheLoop) {
  struct Case {
    const char* what;
    int channels;
    bool loop;
    float pitch;
    double start;  // seconds
  };
  const Case cases[] = {
      {"to the end and stop", 2, false, 1.0f, 2.5},           {"round the loop", 2, true, 1.0f, 2.8},
      {"faster, round the loop", 2, true, 1.5f, 2.0},         {"slower, mono", 1, false, 0.75f, 2.6},
      {"sixteen times, round the loop", 2, true, 16.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StreamedSong song(c.channels);
    OneVoice streamed(song.Streamed());
    OneVoice memory(song.InMemory());
    for (OneVoice* v : {&streamed, &memory}) {
      v->mixer.SetLoop(v->voice, c.loop);
      v->mixer.SetPitch(v->voice, c.pitch);
      v->mixer.Seek(v->voice, c.start);
      v->mixer.Play(v->voice);
    }
    // Odd block sizes, so blocks straddle the ring's chunks and the song's end.
    for (int block = 0; block < 400; ++block) {
      for (OneVoice* v : {&streamed, &memory}) {
        if (block == 60) v->mixer.Seek(v->voice, 0.25);  // back: the ring starts again
        if (block == 90) v->mixer.Pause(v->voice);
        if (block == 95) v->mixer.UnPause(v->voice);
        if (block == 150) v->mixer.Seek(v->voice, 2.9);
        if (block == 300) v->mixer.Play(v->voice);  // from the top again (or from stopped)
      }
      const size_t frames = 700 + static_cast<size_t>(block % 7) * 97;
      ASSERT_EQ(streamed.Mix(frames), memory.Mix(frames)) << "block " << block;
      ASSERT_EQ(streamed.mixer.Position(streamed.voice), memory.mixer.Position(memory.voice))
          << "block " << block;
      ASSERT_EQ(streamed.mixer.IsPlaying(streamed.voice), memory.mixer.IsPlaying(memory.voice))
          << "block " << block;
    }
  }
}

// The real device's side: nothing waits, so a block may come out (partly) silent, but the
// position then stops where the sound did. Whatever the timing, what was mixed is the song from
// where the voice was, for exactly as far as its position moved.
TEST(StreamedVoice, WithoutWaitingAShortRingGivesSilenceAndThePositionWaitsForTheSound) {
  const StreamedSong song;
  Mixer mixer;  // no null device: the voice never waits
  const VoiceId voice = mixer.CreateVoice();
  mixer.SetClip(voice, song.Streamed());
  mixer.SetLoop(voice, true);
  mixer.Play(voice);
  const size_t frames = song.pcm.Frames();
  constexpr float kScale = 1.0f / 32768.0f;
  int silentBlocks = 0;
  for (int block = 0; block < 300; ++block) {
    if (block % 100 == 0) mixer.Seek(voice, 0.5 + block / 200.0);  // whole frames; the worker is sent off
    const auto before = static_cast<size_t>(std::lround(mixer.Position(voice) * Mixer::kSampleRate));
    std::vector<float> out(512 * Mixer::kChannels);
    mixer.Mix(out);
    const auto after = static_cast<size_t>(std::lround(mixer.Position(voice) * Mixer::kSampleRate));
    const size_t heard = (after + frames - before) % frames;  // across the loop's wrap too
    if (heard == 0) ++silentBlocks;
    for (size_t i = 0; i < 512; ++i) {
      const size_t frame = (before + i) % frames;
      for (size_t c = 0; c < 2; ++c) {
        const float expected = i < heard ? song.pcm.samples[2 * frame + c] * kScale : 0.0f;
        ASSERT_EQ(out[2 * i + c], expected) << "block " << block << " frame " << i;
      }
    }
    if (block % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_LT(silentBlocks, 300) << "the worker never filled the ring";
}

TEST(PcmStream, AReadFarFromTheRingReturnsAtOnceAndTheWorkerFetchesItAcrossTheEndToo) {
  const StreamedSong song;
  const size_t frames = song.stream->frames();
  for (const size_t first : {size_t{100000}, frames - 10}) {
    SCOPED_TRACE(first);
    std::vector<std::int16_t> out(20 * 2, 7);
    // The worker starts at frame 0 and the ring holds less than 100000 frames.
    if (first == 100000) {
      EXPECT_FALSE(song.stream->Read(first, 20, out));
    }
    EXPECT_EQ(out, std::vector<std::int16_t>(40, 7)) << "a failed read leaves the output alone";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!song.stream->Read(first, 20, out) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (size_t i = 0; i < 20; ++i) {
      const size_t frame = (first + i) % frames;  // past the end: the loop's first frames
      ASSERT_EQ(out[2 * i], song.pcm.samples[2 * frame]) << i;
      ASSERT_EQ(out[2 * i + 1], song.pcm.samples[2 * frame + 1]) << i;
    }
  }
}

TEST(PcmFile, ADamagedFileIsRefusedWithItsReason) {
  const StreamedSong song;
  const auto size = std::filesystem::file_size(song.path);
  struct Case {
    const char* what;
    std::uintmax_t size;  // cut (or padded) to this
    std::ptrdiff_t poke;  // a byte overwritten, -1 for none
  };
  const Case cases[] = {
      {"cut inside its samples", size - 1001, -1},
      {"cut inside its header", 20, -1},
      {"padded after its samples", size + 4, -1},
      {"another magic", size, 0},
      {"another rate", size, 9},
      {"empty", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string copy = song.folder / "copy.pcm";
    std::filesystem::copy_file(song.path, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(copy, c.size);
    if (c.poke >= 0) {
      FILE* file = std::fopen(copy.c_str(), "r+b");
      std::fseek(file, c.poke, SEEK_SET);
      std::fputc(0x5A, file);
      std::fclose(file);
    }
    std::string error;
    EXPECT_FALSE(ReadPcmFileInfo(copy, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(PcmStream::Open(copy, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  const auto info = ReadPcmFileInfo(song.path, error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->frames, song.pcm.Frames());
  EXPECT_EQ(info->sourceKey, 42u);
}

TEST(PcmFile, DecodingToAFileKeepsTheDecodersSamplesOrSaysWhyNot) {
  const std::string fixtures = std::string(QUIFFLE_SOURCE_DIR) + "/tests/engine/audio/fixtures/";
  testsupport::TempDir folder{"pcm-file"};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool written;
  };
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const Case cases[] = {
      {"MP3, decoded straight to the file", read(fixtures + "tone_stereo_44100.mp3"), true},
      {"WAV", WavOf(Pattern(1, 0.5)), true},
      {"another rate: kept in memory by the caller", read(fixtures + "tone_mono_22050.mp3"), false},
      {"no audio", std::vector<std::uint8_t>(3000, 0x5A), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder / "decoded.pcm";
    std::filesystem::remove(path);
    std::string error;
    const auto info = DecodeToPcmFile(c.bytes, 7, path, error);
    EXPECT_EQ(info.has_value(), c.written) << error;
    EXPECT_EQ(std::filesystem::exists(path), c.written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), c.written ? 1 : 0)
        << "no partial file is left";
    if (!c.written) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    const std::optional<PcmBuffer> decoded = DecodeAudioMemory(c.bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(info->frames, decoded->Frames());
    const int fd = open(path.c_str(), O_RDONLY);
    std::vector<std::int16_t> samples(decoded->samples.size());
    EXPECT_EQ(ReadPcmFrames(fd, *info, 0, samples), decoded->Frames());
    close(fd);
    EXPECT_EQ(samples, decoded->samples);
  }
  std::string error;
  EXPECT_FALSE(DecodeToPcmFile(WavOf(Pattern(2, 0.5)), 7, folder / "missing/decoded.pcm", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// Cut after it was checked (a disk error, a cache cleaner): silence past the cut, one log line,
// and the voice's clock goes on.
TEST(StreamedVoice, AFileCutWhilePlayingGoesSilentPastTheCutAndItsClockGoesOn) {
  const StreamedSong song;
  testsupport::LogCapture log;
  OneVoice streamed(song.Streamed());
  streamed.mixer.Play(streamed.voice);
  ASSERT_EQ(truncate(song.path.c_str(), PcmFileInfo::kHeaderBytes + 44100 * 4), 0);  // one second left
  streamed.mixer.Seek(streamed.voice, 2.0);
  const std::vector<float> out = streamed.Mix(4410);
  EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));
  EXPECT_DOUBLE_EQ(streamed.mixer.Position(streamed.voice), 2.1);
  EXPECT_TRUE(streamed.mixer.IsPlaying(streamed.voice));
  (void)streamed.Mix(44100);  // on to the end
  EXPECT_FALSE(streamed.mixer.IsPlaying(streamed.voice));
  int lines = 0;
  for (const std::string& line : log.Lines())
    lines += line.find("silence plays past it") != std::string::npos;
  EXPECT_EQ(lines, 1) << "one line, not one per read";
}

}  // namespace
}  // namespace engine
