// The chain's frames live in rings of the lag plus the longest gap. A commit runs every few frames:
// tracing back costs a beat per period, so committing on every frame would trace the lag each time.
#include "songs/beat_chain.h"

#include <algorithm>
#include <cmath>

namespace vok::songs {
namespace {

constexpr long kCommitEvery = 32;

}  // namespace

BeatChain::BeatChain(double tightness, double longestPeriod, std::size_t lag)
    : tightness_(tightness), lag_(lag) {
  const auto longestGap = static_cast<std::size_t>(std::lround(2.0 * std::max(1.0, longestPeriod))) + 1;
  capacity_ = lag == kWholeSong ? kWholeSong : lag + longestGap + kCommitEvery + 1;
}

void BeatChain::SetPeriod(double period) {
  if (period == gaps_.period) return;
  gaps_.period = period;
  gaps_.farthest = static_cast<int>(std::lround(2.0 * period));
  gaps_.nearest = std::max(1, static_cast<int>(std::lround(0.5 * period)));
  gaps_.penalty.assign(gaps_.farthest + 1, 0.0);
  for (int gap = gaps_.nearest; gap <= gaps_.farthest; ++gap) {
    const double l = std::log(gap / period);
    gaps_.penalty[gap] = -tightness_ * l * l;
  }
}

std::size_t BeatChain::Slot(long frame) const {
  return capacity_ == kWholeSong ? static_cast<std::size_t>(frame)
                                 : static_cast<std::size_t>(frame) % capacity_;
}

bool BeatChain::Held(long frame) const {
  return frame >= 0 && frame <= newest_ &&
         (capacity_ == kWholeSong || static_cast<std::size_t>(newest_ - frame) < capacity_);
}

void BeatChain::Push(double local, double period, std::vector<long>& committed) {
  SetPeriod(period);
  const long i = ++newest_;
  const std::size_t slot = Slot(i);
  if (slot >= cumulative_.size()) {
    cumulative_.push_back(0.0);
    backlink_.push_back(-1);
  }
  double best = -1e300;
  long from = -1;
  for (int gap = gaps_.nearest; gap <= gaps_.farthest && gap <= i; ++gap) {
    const double candidate = cumulative_[Slot(i - gap)] + gaps_.penalty[gap];
    if (candidate > best) {
      best = candidate;
      from = i - gap;
    }
  }
  // A chain only pays when it adds; otherwise this frame starts a new one.
  if (from >= 0 && best > 0.0) {
    cumulative_[slot] = local + best;
    backlink_[slot] = from;
  } else {
    cumulative_[slot] = local;
    backlink_[slot] = -1;
  }
  // Past the music the score only carries on flat (phantom beats add nothing), so the first frame
  // holding the maximum is the real end.
  if (best_ < 0 || cumulative_[slot] > bestScore_) {
    best_ = i;
    bestScore_ = cumulative_[slot];
  }
  if (lag_ != kWholeSong && i % kCommitEvery == 0 && static_cast<std::size_t>(i) > lag_) Commit(committed);
}

bool BeatChain::Connects(long frame, long beat) const {
  while (frame > beat && Held(frame)) frame = backlink_[Slot(frame)];
  return frame == beat;
}

long BeatChain::BestConnected(long first) const {
  long best = -1;
  for (long f = std::max(first, 0L); f <= newest_; ++f) {
    if (!Held(f) || (best >= 0 && cumulative_[Slot(f)] <= cumulative_[Slot(best)])) continue;
    if (Connects(f, lastCommitted_)) best = f;
  }
  return best;
}

void BeatChain::Commit(std::vector<long>& committed) {
  // Every chain that goes on passes through one of the frames a gap before the newest. Of those,
  // the best that carries on from the beats already committed: two chains a beat apart (a song
  // tracked at half time) may take turns at the top, and committing from both would interleave them.
  long live = BestConnected(newest_ - gaps_.farthest + 1);
  if (live < 0) {
    const long saved = lastCommitted_;
    lastCommitted_ = -1;
    live = BestConnected(newest_ - gaps_.farthest + 1);
    lastCommitted_ = saved;
  }
  const auto beats = TraceBack(live, newest_ - static_cast<long>(lag_));
  committed.insert(committed.end(), beats.begin(), beats.end());
  committed_.insert(committed_.end(), beats.begin(), beats.end());
  if (!beats.empty()) lastCommitted_ = beats.back();
}

std::vector<long> BeatChain::TraceBack(long from, long upTo) const {
  std::vector<long> beats;
  for (long f = from; f > lastCommitted_ && Held(f); f = backlink_[Slot(f)])
    if (f <= upTo) beats.push_back(f);
  std::reverse(beats.begin(), beats.end());
  return beats;
}

BeatChain::Ending BeatChain::Finish() {
  Ending ending;
  if (newest_ < 0) return ending;
  // The best end of all, unless its chain left the committed one: then the best that follows it.
  // An end no longer held lies behind committed beats, those of its own chain.
  long end = best_;
  auto kept = std::upper_bound(committed_.begin(), committed_.end(), best_);
  const long before = kept == committed_.begin() ? -1 : *(kept - 1);
  if (Held(best_) && !Connects(best_, before)) {
    const long connected = BestConnected(lastCommitted_);
    if (connected >= 0) end = connected;
  }
  while (!committed_.empty() && committed_.back() > end) committed_.pop_back();
  lastCommitted_ = committed_.empty() ? -1 : committed_.back();
  ending.end = end;
  ending.rest = TraceBack(end, end);
  committed_.insert(committed_.end(), ending.rest.begin(), ending.rest.end());
  return ending;
}

}  // namespace vok::songs
