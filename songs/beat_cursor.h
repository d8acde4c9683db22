// BeatCursor: turns the song's heard position into beat, sub-beat and song-ended events, each
// beat exactly once per pass of the song. Pure bookkeeping: the player feeds it the audio clock.
#pragma once

#include <cstddef>

#include "core/event_manager.h"
#include "songs/beat_analysis.h"

namespace vok::songs {

class BeatCursor {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void Beat(const application::BeatRecord& beat) = 0;
    virtual void SubBeat(const application::BeatRecord& beat, int count) = 0;
    virtual void SongEnded() = 0;
  };

  // The beats of the current song (not owned; null: no analysis yet) and its length in seconds.
  // The cursor starts at `position` of pass `pass`: earlier beats of that pass are skipped.
  void SetAnalysis(const BeatAnalysis* analysis, double songLength, long pass, double position);
  // A new pass starting at `position` (the song was restarted there).
  void Reset(long pass, double position);

  // The listener now hears `position` seconds into pass `pass`. Raises, in time order, every beat
  // and sub-beat up to position + lookahead not yet raised in this pass; when the pass number grew,
  // first the rest of the old pass, then SongEnded, then the new pass from its start. A Reset from
  // inside a notification ends the call.
  void Advance(long pass, double position, double lookahead, Sink& sink);

  [[nodiscard]] bool ready() const { return analysis_ != nullptr; }

 private:
  // Returns false when a notification reset the cursor.
  bool RaiseUpTo(double time, Sink& sink);
  [[nodiscard]] application::BeatRecord Record(std::size_t beatIndex) const;
  void SeekTo(double position);

  const BeatAnalysis* analysis_ = nullptr;
  double length_ = 0;
  long pass_ = 0;
  std::size_t nextBeat_ = 0;
  std::size_t nextSubBeat_ = 0;
  unsigned resets_ = 0;
};

}  // namespace vok::songs
