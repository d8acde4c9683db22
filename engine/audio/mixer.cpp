// The mixer's voices and the mixing loop. One mutex guards all voice state: control calls hold it
// for a few assignments, Mix for one buffer. Clips are only ever released outside the lock on the
// main thread, so the device thread never runs a destructor.
#include "engine/audio/mixer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The NaN test must come first, since std::clamp hands NaN back unchanged and it would then spread
// into every sample summed with it.
float ClampOr(float value, float low, float high, float fallback) {
  return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

// At least one slot exists. The vector is never resized afterwards, so indices in handles stay
// good and its size can be read without the lock.
Mixer::Mixer(int voiceCount) : voices_(static_cast<size_t>(std::max(voiceCount, 1))) {}

Mixer::~Mixer() = default;

// A handle matches only while its slot is in use under the same generation. Slot 3 handed out at
// generation 1 moves to 2 on release, so the old handle finds nothing even after the slot is
// reused.
Mixer::Voice* Mixer::Find(VoiceId voice) {
  if (!voice.valid() || voice.index >= voices_.size()) return nullptr;
  Voice& v = voices_[voice.index];
  return v.inUse && v.generation == voice.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
  return const_cast<Mixer*>(this)->Find(voice);
}

double Mixer::Sound::frames() const {
  if (pcm) return static_cast<double>(pcm->Frames());
  return stream ? static_cast<double>(stream->frames()) : 0.0;
}

// The scratch is allocated here so that Mix need not do it. It is sized for the first stream and
// then kept; MixStreamVoice divides its length by the current channel count, so 4096 samples made
// for mono serve as 2048 stereo frames.
void Mixer::Assign(Voice& voice, Sound sound, Sound& previous) {
  previous = std::exchange(voice.sound, std::move(sound));
  if (voice.sound.stream && voice.scratch.empty())
    voice.scratch.resize(kStreamScratchFrames * static_cast<size_t>(voice.sound.stream->channels()));
}

void Mixer::PrefetchAtCursor(const Voice& voice) {
  if (voice.sound.stream) voice.sound.stream->Prefetch(static_cast<size_t>(voice.cursor));
}

// Mix only marks an ended one-shot as stopped, because freeing its clip there could run a
// destructor on the device thread. The slot and the clip are therefore held until the next
// allocation comes through here.
void Mixer::ReclaimEndedOneShots(std::vector<Sound>& released) {
  for (Voice& v : voices_) {
    if (v.inUse && v.oneShot && v.state == State::STOPPED) {
      released.push_back(std::move(v.sound));
      v.inUse = false;
      ++v.generation;
    }
  }
}

VoiceId Mixer::Allocate(std::vector<Sound>& released, bool& firstMiss) {
  ReclaimEndedOneShots(released);
  firstMiss = false;
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.inUse) continue;
    // Zero means no voice, so a counter that has wrapped starts again at 1. It is read before the
    // slot is reset below, which would lose it.
    const std::uint32_t generation = v.generation == 0 ? 1 : v.generation;
    // Moved out before the reset, so that overwriting the slot cannot drop a last clip reference
    // under the lock.
    released.push_back(std::move(v.sound));
    v = Voice{};
    v.generation = generation;
    v.inUse = true;
    // A success ends the spell of exhaustion, so the next failure is reported again.
    warnedFull_ = false;
    return VoiceId{static_cast<std::uint32_t>(i), generation};
  }
  // The exchange returns the old flag: the first failure yields true, the following ones false.
  firstMiss = !std::exchange(warnedFull_, true);
  return {};
}

VoiceId Mixer::CreateVoice() {
  // Declared outside the locked block so that the reclaimed clips are destroyed after the unlock.
  // The warning waits for the same reason: logging must not hold up Mix.
  std::vector<Sound> released;
  VoiceId id;
  bool warn = false;
  {
    std::lock_guard lock(mutex_);
    id = Allocate(released, warn);
  }
  if (warn)
    spdlog::warn("mixer: all {} voices are in use; new sounds stay silent until one ends", voices_.size());
  return id;
}

void Mixer::ReleaseVoice(VoiceId voice) {
  Sound released;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    released = std::move(v->sound);
    v->inUse = false;
    ++v->generation;  // wraps after four billion reuses; 0 is skipped by Allocate
  }
  // `released` dies after the lock is gone: lock_guard is destroyed first.
}

void Mixer::SetClip(VoiceId voice, const AudioClip& clip) {
  Sound previous;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    // Setting the clip the voice already has also rewinds and stops it. The cursor is reset before
    // the prefetch, which reads it.
    Assign(*v, Sound(clip), previous);
    v->cursor = 0;
    v->state = State::STOPPED;
    PrefetchAtCursor(*v);
  }
}

void Mixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->volume = ClampOr(volume, 0, 1, 0);
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->pitch = ClampOr(pitch, 0, 16, 1);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void Mixer::Play(VoiceId voice) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  // Without a clip the state is left alone, so IsPlaying stays false.
  if (!v || !v->sound.playable()) return;
  // A stopped voice keeps its cursor, which is what lets Seek followed by Play start in the
  // middle.
  if (v->state != State::STOPPED) {
    v->cursor = 0;
    PrefetchAtCursor(*v);
  }
  v->state = State::PLAYING;
}

void Mixer::Pause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice); v && v->state == State::PLAYING) v->state = State::PAUSED;
}

void Mixer::UnPause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice); v && v->state == State::PAUSED) v->state = State::PLAYING;
}

void Mixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    v->state = State::STOPPED;
    v->cursor = 0;
    PrefetchAtCursor(*v);
  }
}

bool Mixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->state == State::PLAYING;
}

bool Mixer::IsPaused(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->state == State::PAUSED;
}

double Mixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  // Clips are at the mixer's rate, so frames divide straight into clip seconds whatever the pitch:
  // a cursor of 66150 is 1.5 s.
  return v ? v->cursor / kSampleRate : 0.0;
}

void Mixer::Seek(VoiceId voice, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  if (!v || !v->sound.playable()) return;
  // The clip's very end is allowed: a playing voice placed there ends, or wraps to 0 when looping,
  // at the next unpaused Mix.
  v->cursor = std::isnan(seconds) ? 0.0 : std::clamp(seconds * kSampleRate, 0.0, v->sound.frames());
  PrefetchAtCursor(*v);
}

VoiceId Mixer::PlayOneShot(const AudioClip& clip, float volume, float pitch) {
  if (clip.empty()) return {};
  std::vector<Sound> released;
  VoiceId id;
  bool warn = false;
  {
    std::lock_guard lock(mutex_);
    id = Allocate(released, warn);
    // With no free slot the id is null and Find skips the whole setup. Otherwise the voice is
    // filled in under a single lock, so Mix never meets it half set.
    if (Voice* v = Find(id)) {
      released.emplace_back();
      Assign(*v, Sound(clip), released.back());
      v->volume = ClampOr(volume, 0, 1, 0);
      v->pitch = ClampOr(pitch, 0, 16, 1);
      v->oneShot = true;
      v->state = State::PLAYING;
    }
  }
  if (warn) {
    spdlog::warn("mixer: all {} voices are in use; one-shot \"{}\" and the next ones skipped until one ends",
                 voices_.size(), clip.name());
  }
  return id;
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = ClampOr(volume, 0, 1, 0);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void Mixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool Mixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

std::uint64_t Mixer::mixedFrames() const {
  std::lock_guard lock(mutex_);
  return mixedFrames_;
}

// Counts stopped and paused voices too, and ended one-shots that no allocation has reclaimed yet.
int Mixer::voicesInUse() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse; }));
}

void Mixer::Mix(std::span<float> out) noexcept {
  // Voices add to the buffer, so it must start at zero; this also makes the early return for the
  // global pause leave silence.
  std::fill(out.begin(), out.end(), 0.0f);
  {
    std::lock_guard lock(mutex_);
    // Counted ahead of the pause check so that the count follows the device and not the voices.
    // 1024 floats are 512 frames.
    mixedFrames_ += out.size() / kChannels;
    if (paused_) return;
    for (Voice& v : voices_) {
      if (!v.inUse || v.state != State::PLAYING) continue;
      if (v.sound.pcm) MixVoice(v, v.volume * masterVolume_, out);
      if (v.sound.stream) MixStreamVoice(v, v.volume * masterVolume_, out);
    }
  }
  // Clamped only after the whole sum, so a loud voice can still be offset by another: 0.7 and 0.7
  // give 1.4 and clip to 1, but 1.4 with -0.6 would stay 0.8.
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

// Called with the mutex held. The cursor is a fractional frame position; it advances in a local
// copy and is written back on leaving, or set to 0 when the voice ends.
void Mixer::MixVoice(Voice& voice, float gain, std::span<float> out) noexcept {
  const PcmBuffer& pcm = *voice.sound.pcm;
  const size_t frames = pcm.Frames();
  const size_t channels = static_cast<size_t>(pcm.channels);
  const std::int16_t* samples = pcm.samples.data();
  constexpr float kScale = 1.0f / 32768.0f;
  const size_t outFrames = out.size() / kChannels;
  const auto length = static_cast<double>(frames);
  double cursor = voice.cursor;

  // Past the end: a looping voice wraps (keeping the fraction), any other one ends.
  auto reachedEnd = [&]() {
    // Tested before each frame is read, since a seek to the end or an empty clip would otherwise
    // index past the samples. For a loop of 100 frames, 101.5 becomes 1.5; fmod also copes with a
    // step longer than the clip.
    if (cursor < length) return false;
    if (voice.loop && frames > 0) {
      cursor = std::fmod(cursor, length);
      return false;
    }
    voice.state = State::STOPPED;
    voice.cursor = 0;
    return true;
  };

  for (size_t f = 0; f < outFrames; ++f) {
    if (reachedEnd()) return;
    const auto i = static_cast<size_t>(cursor);
    const auto t = static_cast<float>(cursor - static_cast<double>(i));
    // A looping voice blends its last frame into its first, so the seam does not click; otherwise
    // the last frame is blended with itself.
    const size_t next = i + 1 < frames ? i + 1 : (voice.loop ? 0 : i);
    const std::int16_t* a = samples + i * channels;
    const std::int16_t* b = samples + next * channels;
    const float left = (a[0] + (b[0] - a[0]) * t) * kScale;
    const float right = channels > 1 ? (a[1] + (b[1] - a[1]) * t) * kScale : left;
    out[2 * f] += left * gain;
    out[2 * f + 1] += right * gain;
    // At pitch 0 the cursor stands still: the voice repeats one value and remains playing.
    cursor += voice.pitch;
  }
  // Checked once more so that a clip ending exactly with the buffer is stopped now and not one
  // buffer later.
  if (reachedEnd()) return;
  voice.cursor = cursor;
}

// As MixVoice, sample for sample, but from the stream's ring one block at a time: each block's
// frames (those its cursor passes, and the one after for the blend) are copied to the voice's
// scratch first. A block not read ahead yet ends the voice's part of this buffer: silence, and the
// cursor stays where the sound stopped.
void Mixer::MixStreamVoice(Voice& voice, float gain, std::span<float> out) noexcept {
  PcmStream& stream = *voice.sound.stream;
  const size_t frames = stream.frames();
  const auto channels = static_cast<size_t>(stream.channels());
  const auto length = static_cast<double>(frames);
  const double pitch = voice.pitch;
  const bool wait = streamWaits_.load(std::memory_order_relaxed);
  constexpr float kScale = 1.0f / 32768.0f;
  constexpr size_t kMargin = 3;  // the blend's next frame, and rounding in the cursor's sum
  const size_t outFrames = out.size() / kChannels;
  const size_t scratchFrames = voice.scratch.size() / channels;
  double cursor = voice.cursor;
  size_t f = 0;
  while (f < outFrames) {
    if (cursor >= length) {
      if (!voice.loop) {
        voice.state = State::STOPPED;
        voice.cursor = 0;
        return;
      }
      cursor = std::fmod(cursor, length);
    }
    // The block is cut so that the frames it passes fit in the scratch. With 4096 scratch frames,
    // pitch 1 allows 4093 output frames and pitch 16 allows 255. Pitch 0 has no limit, and
    // skipping the division avoids dividing by zero.
    size_t block = outFrames - f;
    if (pitch > 0)
      block = std::min(block, static_cast<size_t>(static_cast<double>(scratchFrames - kMargin) / pitch));
    block = std::max<size_t>(block, 1);
    const auto first = static_cast<size_t>(cursor);
    // With the cursor at 10.5, pitch 1 and a block of 100, `first` is 10 and the count is 110 - 10
    // + 3 = 103.
    size_t count = static_cast<size_t>(cursor + pitch * static_cast<double>(block)) - first + kMargin;
    count = std::min(count, scratchFrames);
    // A non-looping voice must not ask for frames beyond the end; a looping one may, as the read
    // continues at the clip's start.
    if (!voice.loop) count = std::min(count, frames - first);
    const std::span<std::int16_t> scratch(voice.scratch.data(), count * channels);
    // On a failed read f is still below outFrames, so the end checks after the loop are passed
    // over and the cursor is stored where it stands.
    if (!(wait ? stream.ReadWaiting(first, count, scratch) : stream.Read(first, count, scratch))) break;
    const std::int16_t* samples = voice.scratch.data();
    const size_t end = f + block;
    for (; f < end; ++f) {
      if (cursor >= length) break;  // wraps or ends at the top of the next block
      const auto whole = static_cast<size_t>(cursor);
      const auto t = static_cast<float>(cursor - static_cast<double>(whole));
      const size_t i = whole - first;
      // The blend's partner: the next frame, the loop's first (read on across the end), or the
      // last frame itself at a non-looping end.
      const size_t next = i + 1 < count ? i + 1 : i;
      const std::int16_t* a = samples + i * channels;
      const std::int16_t* b = samples + next * channels;
      const float left = (a[0] + (b[0] - a[0]) * t) * kScale;
      const float right = channels > 1 ? (a[1] + (b[1] - a[1]) * t) * kScale : left;
      out[2 * f] += left * gain;
      out[2 * f + 1] += right * gain;
      cursor += pitch;
    }
  }
  // A buffer filled right up to the clip's end settles the end here, as MixVoice does, so
  // IsPlaying and Position are right before the next Mix.
  if (f == outFrames && cursor >= length && !voice.loop) {
    voice.state = State::STOPPED;
    voice.cursor = 0;
    return;
  }
  if (f == outFrames && cursor >= length) cursor = std::fmod(cursor, length);
  voice.cursor = cursor;
}

}  // namespace engine
