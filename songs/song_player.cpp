// SongPlayer: the worker job (decode, then analyse), the audio clock and the play rules.
// The worker only touches its own Job; the main thread picks results up in Update, so no frame
// ever waits on decoding or analysis.
#include "songs/song_player.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "songs/beat_analyser.h"
#include "songs/mono_samples.h"
#include "songs/music.h"
#include "songs/streamed_song.h"
#include "songs/wall_clock_pace.h"

namespace vok::songs {

namespace {
// Half a frame of lookahead puts each beat on the frame nearest to it; capped for slow frames,
// where no choice of frame is near.
constexpr double kMaxLookahead = 0.025;
double GameTime(const engine::Scene* scene) {
  return scene && scene->context().time ? scene->context().time->unscaledTime : 0.0;
}

// Streamed from its decoded file when a folder is given and that works, else in memory.
std::optional<engine::AudioClip> DecodeSong(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                            const std::string& folder, std::string& error) {
  if (!folder.empty()) {
    std::string reason;
    if (auto streamed = OpenStreamedSong(bytes, name, folder, reason)) return streamed;
    spdlog::info("Song '{}' is held in memory: it cannot be streamed ({})", name, reason);
  }
  return engine::AudioClip::FromMemory(bytes, name, &error);
}

// A streamed song is analysed from its file a block at a time, never loaded whole.
BeatAnalysis AnalyseClip(const engine::AudioClip& clip) {
  if (clip.pcm()) return BeatAnalyser().Analyse(*clip.pcm());
  std::string reason;
  const std::unique_ptr<FileMono> mono = FileMono::Open(clip.stream()->path(), reason);
  if (!mono) {
    spdlog::warn("Song '{}': its decoded file cannot be read for beats ({}); it plays without them",
                 clip.name(), reason);
    return {};
  }
  return BeatAnalyser().Analyse(*mono, engine::Mixer::kSampleRate);
}
}  // namespace

struct SongPlayer::Job {
  std::mutex mutex;
  std::condition_variable changed;  // decode or analysis finished
  std::string name;
  WallClockPace pace;           // since the Load
  SongPlayer::Decoded decoded;  // main thread only
  bool decodeDone = false;
  std::optional<engine::AudioClip> clip;
  std::string error;
  bool analysisDone = false;
  std::unique_ptr<BeatAnalysis> analysis;
  bool delivered = false;  // main thread: the decode result was handed over
  std::atomic<bool> finished{false};
};

SongPlayer::SongPlayer() = default;

SongPlayer::~SongPlayer() {
  ReapWorkers(true);
}

void SongPlayer::Attach(Listener* listener) {
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
}

void SongPlayer::Load(std::vector<std::uint8_t> bytes, std::string name, Decoded decoded) {
  auto job = std::make_shared<Job>();
  job->name = name;
  job->decoded = std::move(decoded);
  job->pace.Start(GameTime(gameObject().scene()));
  job_ = job;
  auto worker = std::make_unique<std::thread>(
      [job, bytes = std::move(bytes), name = std::move(name), folder = decodedFolder]() mutable {
        std::string error;
        std::optional<engine::AudioClip> clip = DecodeSong(bytes, name, folder, error);
        std::vector<std::uint8_t>().swap(bytes);  // the analysis needs no MP3: 5 MB for five minutes
        {
          std::lock_guard lock(job->mutex);
          job->clip = clip;
          job->error = error;
          job->decodeDone = true;
        }
        if (clip && !clip->empty()) {
          auto analysis = std::make_unique<BeatAnalysis>(AnalyseClip(*clip));
          std::lock_guard lock(job->mutex);
          job->analysis = std::move(analysis);
          job->analysisDone = true;
        }
        {
          std::lock_guard lock(job->mutex);
          job->finished = true;
        }
        job->changed.notify_all();
      });
  workers_.emplace_back(job, std::move(worker));
}

void SongPlayer::ReapWorkers(bool wait) {
  std::erase_if(workers_, [wait](auto& worker) {
    if (!wait && !worker.first->finished) return false;
    if (worker.second->joinable()) worker.second->join();
    return true;
  });
}

void SongPlayer::WaitForWorkers() {
  ReapWorkers(true);
}

void SongPlayer::PollJob() {
  ReapWorkers(false);
  if (!job_) return;
  std::shared_ptr<Job> job = job_;
  std::unique_lock lock(job->mutex);
  const engine::Scene* scene = gameObject().scene();
  const bool unpacedRun = scene && scene->context().time && scene->context().time->unpaced;
  if (unpacedRun || job->pace.Unpaced(GameTime(scene))) {
    // Nobody waits on an unpaced frame: wait for the work rather than outrun it (at once in an
    // unpaced run, so the song is ready on the same frame on any machine).
    job->changed.wait(lock, [&] { return job->finished.load(); });
  }
  if (!job->delivered && job->decodeDone) {
    job->delivered = true;
    std::optional<engine::AudioClip> clip = std::move(job->clip);
    const std::string error =
        clip && !clip->empty() ? std::string{} : (job->error.empty() ? "no audio" : job->error);
    auto decoded = std::move(job->decoded);
    lock.unlock();
    if (error.empty()) {
      clip_ = *std::move(clip);
      analysis_.reset();
      cursor_.SetAnalysis(nullptr, 0, 0, 0);
      lastRaw_ = 0;
      passes_ = heardPass_ = 0;
      heardPosition_ = 0;
      if (source) source->SetClip(clip_);
    } else {
      spdlog::warn("Song '{}' does not decode ({}); the current song stays", job->name, error);
      job_.reset();
    }
    if (decoded) decoded(error.empty(), error);
    return;
  }
  if (job->delivered && job->analysisDone) {
    analysis_ = std::move(job->analysis);
    job_.reset();
    lock.unlock();
    if (analysis_->beats.empty())
      spdlog::warn("Song '{}': no beat found; it plays without beat events", clip_.name());
    spdlog::info("Song '{}' analysed: {:.1f} BPM, {} beats", clip_.name(), analysis_->bpm,
                 analysis_->beats.size());
    // Beats start where the listener is now; those already heard are not raised late.
    cursor_.SetAnalysis(analysis_.get(), clip_.length(), heardPass_, heardPosition_);
    for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i]->OnSongLoaded();
  }
}

void SongPlayer::AdvanceBeats() {
  if (!source || clip_.empty()) return;
  const double length = clip_.length();
  const double raw = source->time();
  if (source->isPlaying() && raw + 1e-6 < lastRaw_) ++passes_;  // the looping voice wrapped
  lastRaw_ = raw;
  const engine::Scene* scene = gameObject().scene();
  const engine::Mixer* mixer = scene ? scene->context().mixer : nullptr;
  const double latency = mixer ? mixer->OutputLatency() : 0.0;
  // Where the beats are: what the device is playing out now, moved by the player's own offset.
  // Below 0 the song's start has not reached the listener yet.
  const double unclamped = static_cast<double>(passes_) * length + raw - latency - audioOffset_;
  const double heard = std::max(0.0, unclamped);
  heardPass_ = length > 0 ? static_cast<long>(std::floor(heard / length)) : 0;
  heardPosition_ = heard - static_cast<double>(heardPass_) * length;
  const float longest = *std::max_element(recentFrames_.begin(), recentFrames_.end());
  const double lookahead = std::min(kMaxLookahead, static_cast<double>(longest) * 0.5);
  if (source->isPlaying() && unclamped + lookahead >= 0.0)
    cursor_.Advance(heardPass_, heardPosition_, lookahead, *this);
}

void SongPlayer::Update() {
  const engine::Scene* scene = gameObject().scene();
  if (scene && scene->context().time) {
    recentFrames_[nextFrameSlot_] = scene->context().time->unscaledDeltaTime;
    nextFrameSlot_ = (nextFrameSlot_ + 1) % recentFrames_.size();
  }
  PollJob();
  AdvanceBeats();
}

void SongPlayer::Play() {
  if (!source || clip_.empty()) return;
  const bool atEnd = !source->isPlaying() && source->time() >= clip_.length();
  if ((source->isPlaying() || atEnd) && !inSongEnded_) {
    // Back to the top, audio and beats together.
    source->SetTime(0);
    lastRaw_ = 0;
    passes_ = 0;
    heardPass_ = 0;
    heardPosition_ = 0;
    cursor_.Reset(0, 0);
  }
  audio::Music::Fade(source, kFadeSeconds, source->volume(), kPlayVolume);
}

void SongPlayer::Pause() {
  if (source) audio::Music::Fade(source, kFadeSeconds, source->volume(), kDuckVolume);
}

void SongPlayer::UnPause() {
  if (source) audio::Music::Fade(source, kFadeSeconds, source->volume(), kPlayVolume);
}

void SongPlayer::Hold() {
  if (source && source->isPlaying()) {
    source->Pause();
    held_ = true;
  }
}

void SongPlayer::Release() {
  if (source && held_) source->UnPause();
  held_ = false;
}

void SongPlayer::SetLoop(bool loop) {
  if (source) source->SetLoop(loop);
}

// Listeners are only ever appended, so a walk by index up to the count at its start reaches
// exactly those attached before the event, even when one attaches another, and copies nothing.
void SongPlayer::Beat(const application::BeatRecord& beat) {
  // For checking sync by ear and by log: where the listener is when the beat is raised.
  spdlog::debug("beat {} at {:.3f} s raised at heard {:.3f} s (pass {})", beat.index, beat.time, heardPosition_,
                heardPass_);
  for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i]->Beat(beat);
}

void SongPlayer::SubBeat(const application::BeatRecord& beat, int count) {
  for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i]->SubBeat(beat, count);
}

void SongPlayer::SongEnded() {
  inSongEnded_ = true;
  for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i]->SongEnd();
  inSongEnded_ = false;
}

}  // namespace vok::songs
