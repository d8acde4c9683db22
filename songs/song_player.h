// SongPlayer: the game's beat-analysis player. It decodes a fetched song and analyses its beats
// on a worker thread, plays it on the scene's audio source through the music fade, and raises
// song-loaded, beat, sub-beat and song-ended notifications from the audio clock (the mixer's
// sample position less the output latency), never from the frame clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/event_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "songs/beat_analysis.h"
#include "songs/beat_cursor.h"

namespace engine {
class AudioSource;
}

namespace vok::songs {

class SongPlayer final : public engine::Behaviour, private BeatCursor::Sink {
 public:
  // The four notifications. A listener is attached once; attaching it again changes nothing.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnSongLoaded() {}
    virtual void Beat(const application::BeatRecord& beat) {}
    virtual void SubBeat(const application::BeatRecord& beat, int count) {}
    virtual void SongEnd() {}
  };
  // On the main thread, inside Update: whether the bytes decoded, and why not.
  using Decoded = std::function<void(bool ok, const std::string& error)>;

  static constexpr float kPlayVolume = 0.7f;
  static constexpr float kDuckVolume = 0.25f;
  static constexpr float kFadeSeconds = 2.0f;

  SongPlayer();
  ~SongPlayer() override;

  engine::AudioSource* source = nullptr;  // scene value: the music source
  // Scene value: the folder songs are decoded into and streamed from. Empty, or a song that
  // cannot be streamed there, keeps the decoded song in memory.
  std::string decodedFolder;

  void Attach(Listener* listener);
  [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

  // Decodes `bytes` off the main thread (into `decodedFolder`, when set). On success the clip replaces the
  // current one (which stops), `decoded(true, "")` runs and the beat analysis starts, also off the main
  // thread; beats flow once it is done. On failure the current song is left playing and `decoded(false,
  // reason)` runs. A newer Load supersedes an older one still running. Frames that run ahead of the wall
  // clock (fixed-step headless runs, where no one waits on a frame) wait for the work instead of outrunning
  // it.
  void Load(std::vector<std::uint8_t> bytes, std::string name, Decoded decoded);

  // Nothing before a clip. A playing song (or one at its end) restarts from the top, beats too;
  // then the music fades to 0.7 over 2 s (starting a silent source).
  void Play();
  // Ducks to 0.25 over 2 s; playback goes on.
  void Pause();
  // Fades back to 0.7 over 2 s.
  void UnPause();
  // Loop flag of the music source.
  void SetLoop(bool loop);
  // The player's audio offset in seconds ("audio.offset"): every beat event comes this much later
  // (earlier when negative), on top of the device's output latency.
  void SetAudioOffset(double seconds) { audioOffset_ = seconds; }
  [[nodiscard]] double audioOffset() const { return audioOffset_; }

  [[nodiscard]] bool hasClip() const { return !clip_.empty(); }
  [[nodiscard]] bool analysed() const { return analysis_ != nullptr; }
  [[nodiscard]] const BeatAnalysis* analysis() const { return analysis_.get(); }
  [[nodiscard]] const engine::AudioClip& clip() const { return clip_; }
  // Seconds into the song the listener hears now, and the pass it belongs to.
  // A paused run: the song stops where it is (its clock and beats with it) and later goes on
  // from there. Unlike Pause(), which only ducks the music under a loss.
  void Hold();
  void Release();
  [[nodiscard]] double heardPosition() const { return heardPosition_; }
  [[nodiscard]] long heardPass() const { return heardPass_; }
  // Blocks until background work is done (tests and tools only; the game never waits).
  void WaitForWorkers();

  void Update() override;

 private:
  struct Job;

  void PollJob();
  void AdvanceBeats();
  void ReapWorkers(bool wait);

  void Beat(const application::BeatRecord& beat) override;
  void SubBeat(const application::BeatRecord& beat, int count) override;
  void SongEnded() override;

  std::vector<Listener*> listeners_;  // only ever appended: the notifications walk it by index
  std::shared_ptr<Job> job_;
  std::vector<std::pair<std::shared_ptr<Job>, std::unique_ptr<std::thread>>> workers_;
  engine::AudioClip clip_;
  std::unique_ptr<BeatAnalysis> analysis_;
  BeatCursor cursor_;
  double lastRaw_ = 0;
  long passes_ = 0;
  long heardPass_ = 0;
  double heardPosition_ = 0;
  bool held_ = false;
  double audioOffset_ = 0;
  // Recent frame times: half the longest is how far ahead a beat is raised, so that with uneven
  // frames it still lands on the frame nearest to it.
  std::array<float, 32> recentFrames_{};
  std::size_t nextFrameSlot_ = 0;
  bool inSongEnded_ = false;
};

}  // namespace vok::songs
