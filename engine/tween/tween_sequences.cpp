// TweenManager's sequences: entries laid out on one timeline (append, join, insert), played in
// time order, and rewound or sought without callbacks when a loop restarts or plays back.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_values.h"

namespace engine {

using tween_detail::kTimeEpsilon;
using tween_detail::kToEnd;
using tween_detail::Shifted;

void TweenManager::AddEntry(std::uint32_t sequence, Placement placement, float at, Tween tween) {
  Slot* child = Find(tween);
  if (!child) return;  // a dead tween adds nothing, like every call on it
  bool loop = tween.index_ == sequence;
  for (std::uint32_t p = slots_[sequence].parent; p != kNone && !loop; p = slots_[p].parent)
    loop = p == tween.index_;
  if (loop || child->parent != kNone || child->running) {
    spdlog::error("tween: cannot add a tween that already plays or holds this sequence; left out");
    return;
  }
  child->parent = sequence;
  slots_[sequence].entries.push_back(
      Entry{tween.index_, tween.generation_, placement, std::isfinite(at) ? std::max(0.0f, at) : 0.0f, 0});
  Relayout(sequence);
}

// A sequence's length changes with what it holds, and so do those of the sequences around it.
void TweenManager::Relayout(std::uint32_t sequence) {
  for (std::uint32_t p = sequence; p != kNone; p = slots_[p].parent) Layout(p);
}

void TweenManager::Layout(std::uint32_t sequence) {
  Slot& seq = slots_[sequence];
  float cursor = 0, last = 0, length = 0;
  for (Entry& e : seq.entries) {
    if (!Alive(e.index, e.generation)) continue;
    switch (e.placement) {
      case Placement::APPEND:
        e.at = cursor;
        break;
      case Placement::JOIN:
        e.at = last;
        break;
      case Placement::INSERT:
        e.at = e.insertAt;
        break;
    }
    const float end = e.at + TotalDuration(slots_[e.index]);
    if (e.placement != Placement::INSERT) cursor = std::max(cursor, end);
    length = std::max(length, end);
    last = e.at;
  }
  seq.duration = length;
  // Insertion sort keeps ties in the order added and needs no buffer; sequences are short.
  seq.order.resize(seq.entries.size());
  for (std::uint32_t i = 0; i < seq.order.size(); ++i) {
    std::uint32_t j = i;
    while (j > 0 && seq.entries[seq.order[j - 1]].at > seq.entries[i].at) {
      seq.order[j] = seq.order[j - 1];
      --j;
    }
    seq.order[j] = i;
  }
}

void TweenManager::ApplySequence(std::uint32_t index) {
  if (!slots_[index].forward) {
    Seek(index, slots_[index].duration - slots_[index].elapsed);
    return;
  }
  const std::uint32_t generation = slots_[index].generation;
  const float local = slots_[index].elapsed;
  const bool atEnd = local >= slots_[index].duration;
  for (size_t k = 0; Alive(index, generation) && k < slots_[index].order.size(); ++k) {
    const Slot& seq = slots_[index];
    const Entry entry = seq.entries[seq.order[k]];
    if (local < entry.at && !atEnd) break;
    if (!Alive(entry.index, entry.generation) || slots_[entry.index].done) continue;
    const float into = local - entry.at;
    const Slot& child = slots_[entry.index];
    // Ending by a jump, not by a last small delta, so rounding can never leave an entry unfinished.
    const float delta =
        atEnd || into >= TotalDuration(child) - kTimeEpsilon ? kToEnd : std::max(0.0f, into - child.played);
    if (Advance(entry.index, delta) && Alive(entry.index, entry.generation)) {
      slots_[entry.index].done = true;
      RunKept(entry.index, &Slot::onComplete);
    }
  }
}

// Puts what a sequence animated back to its first values at once, as a restart shows it; the
// earliest entry writes last, so it wins where several animate the same value.
void TweenManager::Rewind(std::uint32_t sequence) {
  const std::uint32_t generation = slots_[sequence].generation;
  for (size_t k = slots_[sequence].order.size(); k-- > 0 && Alive(sequence, generation);) {
    const Entry e = slots_[sequence].entries[slots_[sequence].order[k]];
    if (!Alive(e.index, e.generation) || !slots_[e.index].started) continue;
    const Kind kind = slots_[e.index].kind;
    if (kind == Kind::SEQUENCE) Rewind(e.index);
    if (kind == Kind::VALUE || kind == Kind::SHAKE) Write(e.index, slots_[e.index].playFrom);
  }
}

// Sets every value a sequence animates to what it was at `position` on the way forward, without
// callbacks. Entries still ahead go back to their start values first (latest first), then those
// passed land on their ends, then the ones under the play head write last, so each wins where it
// plays.
void TweenManager::Seek(std::uint32_t sequence, float position) {
  const std::uint32_t generation = slots_[sequence].generation;
  for (int pass = 0; pass < 3; ++pass) {
    const size_t n = slots_[sequence].order.size();
    for (size_t k = 0; k < n && Alive(sequence, generation); ++k) {
      const Slot& seq = slots_[sequence];
      const Entry e = seq.entries[seq.order[pass == 0 ? n - 1 - k : k]];
      if (!Alive(e.index, e.generation) || !slots_[e.index].started) continue;
      const float into = position - e.at;
      const float total = TotalDuration(slots_[e.index]);
      const int phase = into <= 0 ? 0 : into >= total ? 1 : 2;  // ahead, passed, playing
      if (phase == pass) Place(e.index, std::clamp(into, 0.0f, total));
    }
  }
}

// Puts an entry at `position` of its play, counting its own loops.
void TweenManager::Place(std::uint32_t index, float position) {
  const Slot& s = slots_[index];
  const int loops = EffectiveLoops(s);
  const int loop =
      s.duration > 0 ? std::min(loops - 1, static_cast<int>(position / s.duration)) : std::max(0, loops - 1);
  const float local = s.duration > 0 ? position - static_cast<float>(loop) * s.duration : 0.0f;
  const float progress = s.duration > 0 ? std::clamp(local / s.duration, 0.0f, 1.0f) : 1.0f;
  const bool backwards = s.loopType == LoopType::YOYO && loop % 2 == 1;
  switch (s.kind) {
    case Kind::VALUE: {
      Vec4 from = s.playFrom, to = s.playTo;
      for (int i = 0; s.loopType == LoopType::INCREMENTAL && i < loop; ++i) {
        const Vec4 before = from;
        from = to;
        to = Shifted(to, before, to, s.quaternion);
      }
      const Vec4 value = position <= 0 ? from : ValueAt(s, from, to, backwards ? 1 - progress : progress);
      slots_[index].last = value;
      Write(index, value);
      break;
    }
    case Kind::SHAKE:
      Write(index, s.playFrom);
      break;
    case Kind::SEQUENCE:
      Seek(index, backwards ? s.duration - local : local);
      break;
    case Kind::INTERVAL:
    case Kind::CALLBACK:
      break;
  }
}

}  // namespace engine
