// BeatCursor: two merged cursors (beats, half-beats) over sorted times.
#include "songs/beat_cursor.h"

#include <algorithm>

namespace vok::songs {

void BeatCursor::SetAnalysis(const BeatAnalysis* analysis, double songLength, long pass, double position) {
  analysis_ = analysis;
  length_ = songLength;
  Reset(pass, position);
}

// Counting resets lets a running Advance notice that a sink callback moved the cursor, even when
// pass and position come out unchanged.
void BeatCursor::Reset(long pass, double position) {
  ++resets_;
  pass_ = pass;
  SeekTo(position);
}

// A beat exactly at `position` is still to be raised, since lower_bound stops at the first time
// not below it.
void BeatCursor::SeekTo(double position) {
  nextBeat_ = nextSubBeat_ = 0;
  if (!analysis_) return;
  const auto& beats = analysis_->beats;
  const auto& subs = analysis_->subBeats;
  nextBeat_ =
      static_cast<std::size_t>(std::lower_bound(beats.begin(), beats.end(), position) - beats.begin());
  nextSubBeat_ =
      static_cast<std::size_t>(std::lower_bound(subs.begin(), subs.end(), position) - subs.begin());
}

application::BeatRecord BeatCursor::Record(std::size_t beatIndex) const {
  const auto& beats = analysis_->beats;
  application::BeatRecord record;
  record.index = static_cast<int>(beatIndex);
  record.time = beats[beatIndex];
  record.bpm = static_cast<float>(analysis_->bpm);
  // The last beat has no successor to measure against, so it gets the nominal length: 0.5 s at 120
  // bpm.
  const double fallback = analysis_->bpm > 0 ? 60.0 / analysis_->bpm : 0.0;
  record.length =
      static_cast<float>(beatIndex + 1 < beats.size() ? beats[beatIndex + 1] - beats[beatIndex] : fallback);
  return record;
}

bool BeatCursor::RaiseUpTo(double time, Sink& sink) {
  const auto& beats = analysis_->beats;
  const auto& subs = analysis_->subBeats;
  const unsigned resets = resets_;
  while (true) {
    const bool beatDue = nextBeat_ < beats.size() && beats[nextBeat_] <= time;
    const bool subDue = nextSubBeat_ < subs.size() && subs[nextSubBeat_] <= time;
    if (!beatDue && !subDue) return true;
    // On a tie the beat goes first. Both indices step on before the sink is called, so a Reset
    // made inside the callback is not overwritten.
    if (beatDue && (!subDue || beats[nextBeat_] <= subs[nextSubBeat_])) {
      sink.Beat(Record(nextBeat_++));
    } else {
      // A half-beat belongs to the beat before it.
      const double at = subs[nextSubBeat_++];
      // With beats at 1.0 and 2.0, a half-beat at 1.5 finds 2.0 here, so its owner is index 0.
      const auto after = std::upper_bound(beats.begin(), beats.end(), at);
      const std::size_t owner =
          after == beats.begin() ? 0 : static_cast<std::size_t>(after - beats.begin()) - 1;
      if (!beats.empty()) sink.SubBeat(Record(owner), 1);
    }
    // Leave before reading `beats` or `subs` again: the callback may have switched the analysis
    // they refer to.
    if (resets_ != resets) return false;
  }
}

void BeatCursor::Advance(long pass, double position, double lookahead, Sink& sink) {
  if (!analysis_) return;
  if (pass < pass_) {
    // The clock went back without a Reset (a seek): carry on from there.
    Reset(pass, position);
  }
  while (pass_ < pass) {
    if (!RaiseUpTo(length_, sink)) return;
    const unsigned resets = resets_;
    // The new pass is in place before SongEnded goes out, so a Reset from that callback has the
    // last word.
    ++pass_;
    SeekTo(0);
    sink.SongEnded();
    if (resets_ != resets) return;
  }
  // Lookahead stops at the song's end; the next pass's beats wait until `pass` grows.
  RaiseUpTo(std::min(position + lookahead, length_), sink);
}

}  // namespace vok::songs
