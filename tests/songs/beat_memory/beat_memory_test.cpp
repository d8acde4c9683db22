// What the beat analysis holds does not grow with the song: the peak of its heap on a 300 s song
// is a 30 s song's plus what its extra beats take. Counted by size, allocation by allocation.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "songs/beat_analyser.h"
#include "songs/mono_samples.h"
#include "tools/beatset/beat_clip.h"

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Counted(void* p) {
  const auto size = static_cast<long long>(malloc_usable_size(p));
  const long long now = liveBytes.fetch_add(size) + size;
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

void* Allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  Counted(p);
  return p;
}

void Release(void* p) {
  if (p) liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}

namespace {

using vok::songs::BeatAnalyser;
using vok::songs::BeatAnalysis;

// A clip played over and over for as long as asked, so a long song costs the test no memory.
class RepeatedMono final : public vok::songs::MonoSamples {
 public:
  RepeatedMono(const std::vector<float>& clip, std::size_t frames) : clip_(clip), frames_(frames) {}
  [[nodiscard]] std::size_t size() const override { return frames_; }
  void Read(std::size_t start, std::span<float> out) const override {
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = start + i < frames_ ? clip_[(start + i) % clip_.size()] : 0.0f;
  }

 private:
  const std::vector<float>& clip_;
  std::size_t frames_;
};

struct Measured {
  BeatAnalysis analysis;
  long long peakBytes = 0;
};

Measured Analyse(const std::vector<float>& clip, int sampleRate, double seconds) {
  const RepeatedMono song(clip, static_cast<std::size_t>(seconds * sampleRate));
  Measured measured;
  const long long before = liveBytes.load();
  peakBytes.store(before);
  measured.analysis = BeatAnalyser().Analyse(song, sampleRate);
  measured.peakBytes = peakBytes.load() - before;
  return measured;
}

TEST(BeatAnalysisMemory, ALongSongPeaksNoHigherThanAShortOneBeyondItsBeats) {
  const auto clip = beatset::RenderClip({.name = "loop", .bpm = 120, .seconds = 16});
  const auto mono = clip.Mono();
  const auto shortSong = Analyse(mono, clip.audio.sampleRate, 30.0);
  const auto longSong = Analyse(mono, clip.audio.sampleRate, 300.0);
  ASSERT_GT(longSong.analysis.beats.size(), 550u);
  // A beat costs its record in the tracker, its time and its half-beat: about 100 bytes. Holding
  // the song's onset curves and the whole chain instead costs some 5 KB a beat.
  constexpr long long kBytesPerBeat = 256;
  const auto extraBeats =
      static_cast<long long>(longSong.analysis.beats.size() - shortSong.analysis.beats.size());
  EXPECT_LE(longSong.peakBytes, shortSong.peakBytes + kBytesPerBeat * extraBeats)
      << "30 s: " << shortSong.peakBytes << " bytes, 300 s: " << longSong.peakBytes << " bytes";
}

}  // namespace
