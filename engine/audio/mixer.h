// Mixer: sums playing voices into 44100 Hz stereo float for whichever device pulls it. Each
// voice's position is the count of its samples actually mixed, so the game can time beats by it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// A handle to one voice. The generation makes a released (and perhaps reused) slot's old handle
// stale: every call ignores a stale or null id (IsPlaying false, Position 0).
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no voice

  [[nodiscard]] bool valid() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

// Threads: Mix runs on the device's thread; every other call is for the main thread. Both take
// one mutex for a short time; Mix never allocates or frees (clips are released on the main thread).
// A streamed clip's voice copies from its stream's ring; frames not read ahead yet play as silence
// and the voice's position waits for them, so the position is always what was heard.
//
// Voice states: stopped (position 0 unless seeked), playing, paused.
// - Play: from stopped, plays from the current position; from playing or paused, restarts at 0.
// - Pause / UnPause: playing -> paused -> playing; anything else is left as it is.
// - Stop, and the natural end of a non-looping voice: stopped at position 0.
// - A looping voice wraps at the clip's end, keeping the fraction of a sample it was past it.
// IsPlaying is true only while playing; the global pause freezes every voice without changing that.
class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kDefaultVoiceCount = 64;

  explicit Mixer(int voiceCount = kDefaultVoiceCount);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  ~Mixer();

  // A stopped voice with no clip, volume 1, pitch 1, no loop; null (logged) when all are in use.
  [[nodiscard]] VoiceId CreateVoice();
  void ReleaseVoice(VoiceId voice);

  // Replaces the clip and stops the voice.
  void SetClip(VoiceId voice, const AudioClip& clip);
  void SetVolume(VoiceId voice, float volume);  // clamped to 0..1
  void SetPitch(VoiceId voice, float pitch);    // playback rate, clamped to 0..16
  void SetLoop(VoiceId voice, bool loop);

  void Play(VoiceId voice);
  void Pause(VoiceId voice);
  void UnPause(VoiceId voice);
  void Stop(VoiceId voice);
  [[nodiscard]] bool IsPlaying(VoiceId voice) const;
  [[nodiscard]] bool IsPaused(VoiceId voice) const;
  // Seconds into the clip, from the voice's own mixed samples (not corrected for latency).
  [[nodiscard]] double Position(VoiceId voice) const;
  // Clamped to 0..clip length; keeps the state (a playing voice goes on from there).
  void Seek(VoiceId voice, double seconds);

  // Plays the clip once on a voice of its own, freed after it ends; null when no voice is free.
  VoiceId PlayOneShot(const AudioClip& clip, float volume = 1, float pitch = 1);

  void SetMasterVolume(float volume);  // clamped to 0..1
  [[nodiscard]] float masterVolume() const;
  // While paused (an ad is open) the output is silent and no voice advances.
  void SetPaused(bool paused);
  [[nodiscard]] bool paused() const;

  // Seconds of sound the device holds between mixing and the speaker; 0 for the null device.
  [[nodiscard]] double OutputLatency() const { return outputLatency_.load(std::memory_order_relaxed); }
  void SetOutputLatency(double seconds) { outputLatency_.store(seconds, std::memory_order_relaxed); }

  // Set by a device that mixes on the main thread (the null device): a streamed voice then waits
  // for its frames instead of playing silence, so headless runs keep an exact, repeatable clock.
  void SetStreamWaits(bool wait) { streamWaits_.store(wait, std::memory_order_relaxed); }

  // Frames handed to the device since the start, paused or not.
  [[nodiscard]] std::uint64_t mixedFrames() const;
  [[nodiscard]] int voicesInUse() const;

  // Device thread. `out` is interleaved stereo (an even count); it is overwritten, never summed
  // into, and clamped to -1..1.
  void Mix(std::span<float> out) noexcept;

 private:
  enum class State : std::uint8_t { STOPPED, PLAYING, PAUSED };

  // What a voice plays: samples in memory or a stream, one of the two (or none).
  struct Sound {
    std::shared_ptr<const PcmBuffer> pcm;
    std::shared_ptr<PcmStream> stream;
    Sound() = default;
    explicit Sound(const AudioClip& clip) : pcm(clip.pcm()), stream(clip.stream()) {}
    [[nodiscard]] bool playable() const { return pcm || stream; }
    [[nodiscard]] double frames() const;
  };
  static constexpr std::size_t kStreamScratchFrames = 4096;

  struct Voice {
    Sound sound;                        // owned on the main thread's side; Mix only reads
    std::vector<std::int16_t> scratch;  // a streamed voice's frames for one block, sized on the main thread
    double cursor = 0;                  // frames into the clip
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool inUse = false;
    bool oneShot = false;
    State state = State::STOPPED;
    std::uint32_t generation = 1;
  };

  // Under mutex_. Null for a stale id.
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  // Frees the voices of ended one-shots (their clips go into `released` to die outside the lock),
  // then takes a free slot. `firstMiss` is true when no slot was free for the first time since
  // one last was: the caller logs that once, outside the lock.
  VoiceId Allocate(std::vector<Sound>& released, bool& firstMiss);
  void ReclaimEndedOneShots(std::vector<Sound>& released);
  // Gives the voice its sound; the old one goes to `previous` to die outside the lock.
  static void Assign(Voice& voice, Sound sound, Sound& previous);
  static void MixVoice(Voice& voice, float gain, std::span<float> out) noexcept;
  void MixStreamVoice(Voice& voice, float gain, std::span<float> out) noexcept;
  // The stream's worker goes where the voice will read next.
  static void PrefetchAtCursor(const Voice& voice);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float masterVolume_ = 1;
  bool paused_ = false;
  std::uint64_t mixedFrames_ = 0;
  bool warnedFull_ = false;  // one log line per spell of exhaustion, not one per sound
  std::atomic<double> outputLatency_{0};
  std::atomic<bool> streamWaits_{false};
};

}  // namespace engine
