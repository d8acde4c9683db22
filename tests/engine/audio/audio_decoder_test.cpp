// Decoding real MP3 fixtures and in-memory WAV files: exact lengths, format sniffing, and what
// survives truncated, corrupt and foreign input.
#include "engine/audio/audio_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// Feeds the audio decoder whole, wrapped, damaged and foreign bytes, and checks the frame counts
// and samples that come out. Helpers read an MP3 fixture or build a WAV in memory, some tests then
// cut or alter the bytes, and the result goes through DecodeAudioMemory or DecodeAudioFile. Both
// return an optional, so tests assert it before reading the buffer; on failure it is empty and the
// error string holds a reason. A frame is one sample for each channel. The last tests apply ToMono
// and Resample to hand-made buffers and then to a decoded song.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QUIFFLE_TEST_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root mean square over all channels together. The sum is a double because it gathers well over a
// hundred thousand small squares, and an empty buffer gives 0 instead of dividing by zero. A sine
// of amplitude 0.5 comes out near 0.35.
float Rms(const PcmBuffer& pcm) {
  double sum = 0;
  for (size_t i = 0; i < pcm.samples.size(); ++i) sum += static_cast<double>(pcm.Sample(i)) * pcm.Sample(i);
  return pcm.samples.empty() ? 0.0f
                             : static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.samples.size())));
}

struct Mp3Case {
  const char* file;
  int sampleRate;
  int channels;
  // Counted per channel: 88200 at 44100 Hz is 2 s, and 33075 at 22050 Hz is 1.5 s.
  size_t frames;
};

class Mp3Fixture : public testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3Fixture, DecodesToTheExactLengthOfTheSourceAudio) {
  const Mp3Case& c = GetParam();
  std::string error;
  const auto pcm = DecodeAudioFile(std::string(QUIFFLE_TEST_FIXTURES) + "/" + c.file, &error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_EQ(pcm->sampleRate, c.sampleRate);
  EXPECT_EQ(pcm->channels, c.channels);
  // MP3 at 44100 Hz stores audio in blocks of 1152 frames, and 88200 is about 76.6 blocks, so the
  // exact count also requires trimming the padding.
  EXPECT_EQ(pcm->Frames(), c.frames);
  EXPECT_DOUBLE_EQ(pcm->Duration(), static_cast<double>(c.frames) / c.sampleRate);
  // A sine at -6 dB: clearly audible, never past full scale.
  EXPECT_GT(Rms(*pcm), 0.2f);
  // Full scale but not clipped flat: a decoder that wrapped or saturated would sit at the ends.
  EXPECT_LT(*std::max_element(pcm->samples.begin(), pcm->samples.end()), 32767);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mp3Fixture,
                         testing::Values(Mp3Case{"tone_stereo_44100.mp3", 44100, 2, 88200},
                                         Mp3Case{"tone_mono_22050.mp3", 22050, 1, 33075}));

TEST(AudioDecoder, MemoryAndFileGiveTheSameSamples) {
  const auto bytes = ReadFixture("tone_stereo_44100.mp3");
  const auto fromMemory = DecodeAudioMemory(bytes);
  const auto fromFile = DecodeAudioFile(std::string(QUIFFLE_TEST_FIXTURES) + "/tone_stereo_44100.mp3");
  ASSERT_TRUE(fromMemory && fromFile);
  EXPECT_EQ(fromMemory->samples, fromFile->samples);
}

TEST(AudioDecoder, ChoosesTheFormatByContentNotByName) {
  const testsupport::TempDir dir("audio");
  const auto mp3 = ReadFixture("tone_stereo_44100.mp3");
  const auto wav = test::MakeWav({.channels = 1, .samples = {100, 200, 300}});
  // The names are swapped on purpose. Each stream is a temporary that closes at the end of its
  // statement, so the data is on disk before decoding starts.
  std::ofstream(dir / "song.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(mp3.data()), mp3.size());
  std::ofstream(dir / "effect.mp3", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), wav.size());

  const auto song = DecodeAudioFile(dir / "song.wav");
  const auto effect = DecodeAudioFile(dir / "effect.mp3");
  ASSERT_TRUE(song && effect);
  // The lengths tell the contents apart: 88200 frames can only be the MP3 and 3 only the WAV.
  EXPECT_EQ(song->Frames(), 88200u);
  EXPECT_EQ(effect->Frames(), 3u);
}

std::vector<std::uint8_t> WithId3v2InFront(std::vector<std::uint8_t> mp3) {
  // A 10-byte header announcing 300 bytes of (zero) tag body: the size is four 7-bit bytes.
  std::vector<std::uint8_t> tagged{'I', 'D', '3', 3, 0, 0, 0, 0, 300 >> 7, 300 & 0x7F};
  // 300 >> 7 is 2 and 300 & 0x7F is 44, and 2 * 128 + 44 = 300. That size leaves out the 10-byte
  // header, so the audio starts at byte 310.
  tagged.resize(10 + 300, 0);
  tagged.insert(tagged.end(), mp3.begin(), mp3.end());
  return tagged;
}

std::vector<std::uint8_t> WithId3v1AtEnd(std::vector<std::uint8_t> mp3) {
  // An ID3v1 tag is exactly 128 bytes at the very end of the file, which is where readers look for
  // "TAG".
  std::vector<std::uint8_t> tag(128, ' ');
  tag[0] = 'T', tag[1] = 'A', tag[2] = 'G';
  mp3.insert(mp3.end(), tag.begin(), tag.end());
  return mp3;
}

struct TagCase {
  // Becomes part of the test's name, so it must be unique in the suite and contain no spaces or
  // punctuation.
  const char* name;
  // Takes its vector by value, so a wrapper can alter its own copy.
  std::vector<std::uint8_t> (*wrap)(std::vector<std::uint8_t>);
};

class TaggedMp3 : public testing::TestWithParam<TagCase> {};

TEST_P(TaggedMp3, TagsDoNotChangeTheDecodedLength) {
  const auto pcm = DecodeAudioMemory(GetParam().wrap(ReadFixture("tone_stereo_44100.mp3")));
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->Frames(), 88200u);
}

INSTANTIATE_TEST_SUITE_P(Tags, TaggedMp3,
                         testing::Values(TagCase{"Id3v2InFront", WithId3v2InFront},
                                         TagCase{"Id3v1AtEnd", WithId3v1AtEnd}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioDecoder, EveryPrefixOfAnMp3DecodesPartlyOrFailsCleanly) {
  const auto bytes = ReadFixture("tone_stereo_44100.mp3");
  size_t previousFrames = 0;
  // Starts with no bytes at all and moves on by a thirty-seventh of the file, so cuts fall
  // wherever they happen to land within MP3 blocks.
  for (size_t cut = 0; cut <= bytes.size(); cut += bytes.size() / 37) {
    std::string error;
    const auto pcm = DecodeAudioMemory(std::span(bytes).first(cut), &error);
    // A failed decode counts as zero frames, which lets the growth check cover prefixes too short
    // to decode.
    const size_t frames = pcm ? pcm->Frames() : 0;
    EXPECT_TRUE(pcm || !error.empty()) << "cut at " << cut;
    EXPECT_GE(frames, previousFrames) << "cut at " << cut;  // more bytes never give less sound
    EXPECT_LE(frames, 88200u) << "cut at " << cut;
    previousFrames = frames;
  }
}

TEST(AudioDecoder, DecodesOnSeveralThreadsAtOnce) {
  const auto bytes = ReadFixture("tone_stereo_44100.mp3");
  const auto reference = DecodeAudioMemory(bytes);
  ASSERT_TRUE(reference);
  // Sized before the threads start and not resized afterwards, so each thread writes its own
  // element without a lock. The input bytes are only read.
  std::vector<std::optional<PcmBuffer>> results(4);
  std::vector<std::thread> threads;
  // The loop variable is itself a reference, so the capture reaches the vector's element and
  // remains valid after the iteration ends.
  for (auto& result : results) threads.emplace_back([&] { result = DecodeAudioMemory(bytes); });
  for (auto& t : threads) t.join();
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    EXPECT_EQ(result->samples, reference->samples);
  }
}

TEST(AudioDecoder, TruncatedMp3KeepsTheAudioBeforeTheCut) {
  const auto bytes = ReadFixture("tone_stereo_44100.mp3");
  const std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  const auto pcm = DecodeAudioMemory(half);
  ASSERT_TRUE(pcm);
  // Half the bytes hold about half of the 2 s. The tolerance leaves room for a few blocks, about
  // 0.026 s each, lost at the cut.
  EXPECT_NEAR(pcm->Duration(), 1.0, 0.1);
  // Stereo output must not end in the middle of a frame.
  EXPECT_EQ(pcm->samples.size() % 2, 0u);
}

TEST(AudioDecoder, CorruptMiddleOfMp3IsSkippedAndTheRestDecodes) {
  auto bytes = ReadFixture("tone_stereo_44100.mp3");
  // A fixed seed gives the same damage on every run.
  std::mt19937 random(7);
  for (size_t i = bytes.size() * 2 / 5; i < bytes.size() * 3 / 5; ++i)
    bytes[i] = static_cast<std::uint8_t>(random());
  const auto pcm = DecodeAudioMemory(bytes);
  ASSERT_TRUE(pcm);
  // The damaged fifth may be lost or decode as noise, but the end must still be reached.
  EXPECT_GT(pcm->Duration(), 1.5);
  EXPECT_LE(pcm->Duration(), 2.0);
  // The upper bound is exclusive because 16-bit samples are divided by 32768: the largest, 32767,
  // stays just below 1, while -32768 gives exactly -1.
  for (size_t i = 0; i < pcm->samples.size(); ++i)
    ASSERT_TRUE(pcm->Sample(i) >= -1.0f && pcm->Sample(i) < 1.0f);
}

struct FailureCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// Noise can resemble an MP3 header by chance, so the fixed seed keeps the outcome the same from
// run to run.
std::vector<std::uint8_t> RandomBytes(size_t n) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

// The last size byte announces a 10-byte body, so header and body fill the 20 bytes listed. The
// 4096 zeros after them contain no MP3 sync pattern, which needs a run of set bits.
std::vector<std::uint8_t> Id3TagThenNoise() {
  std::vector<std::uint8_t> out{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> zeros(4096, 0);
  out.insert(out.end(), zeros.begin(), zeros.end());
  return out;
}

// The case below asks for 40 bytes. Even at 32 kbit/s an MP3 block at 44100 Hz takes 104, so not
// one is complete.
std::vector<std::uint8_t> FirstBytesOfFixture(size_t n) {
  auto bytes = ReadFixture("tone_stereo_44100.mp3");
  bytes.resize(n);
  return bytes;
}

// Encoding 1 is integer PCM and 3 is floating point. Six samples make one whole frame even with
// six channels, so that case fails on its channel count and not for lack of data.
std::vector<std::uint8_t> WavWithEncoding(unsigned encoding, unsigned channels, unsigned bits,
                                          std::uint32_t rate) {
  return test::MakeWav({.encoding = encoding,
                        .channels = channels,
                        .sampleRate = rate,
                        .bits = bits,
                        .samples = {1, 2, 3, 4, 5, 6}});
}

std::vector<std::uint8_t> WavHeaderOnly() {
  auto bytes = test::MakeWav({.samples = {1, 2}});
  // Twelve bytes are just "RIFF", the size and "WAVE", with no chunk after them.
  bytes.resize(12);
  return bytes;
}

class UndecodableInput : public testing::TestWithParam<FailureCase> {};

TEST_P(UndecodableInput, FailsWithAReason) {
  std::string error;
  EXPECT_FALSE(DecodeAudioMemory(GetParam().bytes, &error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, UndecodableInput,
    testing::Values(FailureCase{"Empty", {}}, FailureCase{"RandomBytes", RandomBytes(20000)},
                    FailureCase{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
                    FailureCase{"Id3TagWithoutFrames", Id3TagThenNoise()},
                    FailureCase{"Mp3CutInsideFirstFrame", FirstBytesOfFixture(40)},
                    FailureCase{"WavFloat", WavWithEncoding(3, 2, 32, 44100)},
                    FailureCase{"Wav8Bit", WavWithEncoding(1, 2, 8, 44100)},
                    FailureCase{"WavSixChannels", WavWithEncoding(1, 6, 16, 44100)},
                    FailureCase{"WavRateZero", WavWithEncoding(1, 2, 16, 0)},
                    FailureCase{"WavWithoutChunks", WavHeaderOnly()},
                    FailureCase{"WavWithoutSamples", test::MakeWav({})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioDecoder, MissingOrUnreadablePathsFailWithAReason) {
  // The last path is the fixture directory itself. On Linux a directory can be opened for reading
  // and only the read fails, so checking the open alone would not catch it.
  for (const char* path : {"/nonexistent/quiffle/song.mp3", "", QUIFFLE_TEST_FIXTURES}) {
    std::string error;
    EXPECT_FALSE(DecodeAudioFile(path, &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
}

TEST(WavDecoder, ScalesSixteenBitSamplesToUnitRange) {
  const auto pcm = DecodeAudioMemory(test::MakeWav({.samples = {32767, -32768, 0, 16384}}));
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->Frames(), 2u);
  // 32767 / 32768 is about 0.99997, hence the tolerance; the values below divide exactly.
  EXPECT_NEAR(pcm->Sample(0), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(pcm->Sample(1), -1.0f);
  EXPECT_FLOAT_EQ(pcm->Sample(2), 0.0f);
  EXPECT_FLOAT_EQ(pcm->Sample(3), 0.5f);
}

// RIFF pads a chunk of odd size with one byte that its size does not count. A reader that forgets
// the pad looks for the next chunk one byte early and misses the format.
TEST(WavDecoder, SkipsUnknownOddSizedChunksBeforeTheFormat) {
  const auto pcm = DecodeAudioMemory(
      test::MakeWav({.channels = 1, .sampleRate = 22050, .samples = {8192}, .extraChunkFirst = true}));
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->sampleRate, 22050);
  EXPECT_EQ(pcm->channels, 1);
  ASSERT_EQ(pcm->samples.size(), 1u);
  EXPECT_FLOAT_EQ(pcm->Sample(0), 0.25f);
}

// 0xFFFE says only that the header is extended. The real encoding is in the sub-format field
// further on, so the decoder has to look there before accepting the samples.
TEST(WavDecoder, ReadsTheExtensibleHeaderOfPcm) {
  auto bytes =
      test::MakeWav({.encoding = 0xFFFE, .channels = 1, .samples = {16384, -16384}, .extensible = true});
  const auto pcm = DecodeAudioMemory(bytes);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{16384, -16384}));
}

TEST(WavDecoder, SoundsLongerThanFifteenMinutesAreCutThere) {
  // The lowest rate accepted keeps the fixture small: 15 minutes at 1 kHz, plus one second.
  const auto pcm = DecodeAudioMemory(
      test::MakeWav({.channels = 1, .sampleRate = 1000, .samples = std::vector<std::int16_t>(901000, 100)}));
  ASSERT_TRUE(pcm);
  // Too long a sound is shortened, not refused: 15 * 60 * 1000 = 900000 frames stay and the last
  // 1000 go.
  EXPECT_EQ(pcm->Frames(), 900000u);
}

TEST(WavDecoder, DataCutShortKeepsTheWholeFramesThatArrived) {
  auto bytes = test::MakeWav({.samples = {1, 2, 3, 4, 5, 6, 7, 8}});
  bytes.resize(bytes.size() - 6);  // the last frame and half of the one before
  const auto pcm = DecodeAudioMemory(bytes);
  ASSERT_TRUE(pcm);
  // A stereo frame takes 4 bytes. Of the 16 data bytes 10 remain, or 2.5 frames, and the half
  // frame is dropped.
  EXPECT_EQ(pcm->Frames(), 2u);
}

TEST(PcmConversions, ToMonoAveragesTheChannels) {
  const PcmBuffer stereo{.sampleRate = 100, .channels = 2, .samples = {16384, 0, -16384, -16384}};
  // (16384 + 0) / 2 = 8192, which is 0.25 of full scale, and two samples of -16384 average to
  // -0.5.
  EXPECT_EQ(ToMono(stereo), (std::vector<float>{0.25f, -0.5f}));
}

TEST(PcmConversions, ResamplingKeepsDurationAndInterpolatesBetweenFrames) {
  PcmBuffer ramp{.sampleRate = 22050, .channels = 2, .samples = {}};
  // Frame f holds f and -f: the ramp must fit 16 bits.
  for (int f = 0; f < 22050; ++f)
    ramp.samples.insert(ramp.samples.end(), {static_cast<std::int16_t>(f), static_cast<std::int16_t>(-f)});
  const PcmBuffer up = Resample(ramp, 44100);
  EXPECT_EQ(up.sampleRate, 44100);
  EXPECT_EQ(up.channels, 2);
  EXPECT_EQ(up.Frames(), 44100u);
  EXPECT_DOUBLE_EQ(up.Duration(), ramp.Duration());
  // Frame 2k+1 of the result sits halfway between input frames k and k+1.
  EXPECT_NEAR(up.samples[2 * 201], 100.5f, 0.5f);
  // Frame 201 lies between input frames 100 and 101. Samples are whole numbers, so 100.5 is stored
  // as a neighbour, hence the tolerance of 0.5.
  EXPECT_NEAR(up.samples[2 * 201 + 1], -100.5f, 0.5f);

  const PcmBuffer down = Resample(ramp, 11025);
  EXPECT_EQ(down.Frames(), 11025u);
  // At half the rate, output frame 100 falls exactly on input frame 200, so the value is exact.
  EXPECT_EQ(down.samples[2 * 100], 200);
}

TEST(PcmConversions, ResamplingADecodedSongToTheMixerRate) {
  const auto pcm = DecodeAudioFile(std::string(QUIFFLE_TEST_FIXTURES) + "/tone_mono_22050.mp3");
  ASSERT_TRUE(pcm);
  const PcmBuffer atMixerRate = Resample(*pcm, 44100);
  // 33075 frames at double the rate make 66150, still 1.5 s.
  EXPECT_EQ(atMixerRate.Frames(), 66150u);
  EXPECT_NEAR(Rms(atMixerRate), Rms(*pcm), 0.01f);
}

}  // namespace
}  // namespace engine
