// Heap allocations per frame, for the frame benchmarks. The shared allocation counter
// (tests/support/counting_new.h) tells this what the main thread allocates (the song worker, the
// mixer and a software rasteriser allocate on threads of their own, and theirs are no frame's
// cost), and this can hold a backtrace of each until the frame ends, so that a frame which turns
// out not to count drops its own. Include it in exactly one source file of a benchmark: the
// counter replaces the global operator new and delete.
//
// QUIFFLE_ALLOC_TRACE=N prints the first N counted allocations of measured frames to standard error
// (feed the offsets to addr2line -f -C -e BENCHMARK); QUIFFLE_ALLOC_TRACE_STEADY=1 only those of
// frames of steady play.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

#include "core/controller.h"
#include "gameplay/counter.h"
#include "tests/support/counting_new.h"

namespace benchsupport {

inline thread_local bool countedThread = false;  // set on the benchmark's main thread
inline long long allocationCount = 0;            // of the main thread

namespace detail {

struct HeldTrace {
  std::size_t size = 0;
  long long frame = 0;
  int depth = 0;
  void* frames[24];
};
inline HeldTrace held[64];  // a level change makes more, but those are not the ones hunted
inline int heldCount = 0;
inline long long tracesLeft = 0;
inline bool steadyOnly = false;
inline bool tracing = false;
inline bool inTrace = false;
inline long long frame = 0;

inline void Count(std::size_t size) {
  if (!countedThread || inTrace) return;
  ++allocationCount;
  if (!tracing || heldCount >= static_cast<int>(std::size(held))) return;
  inTrace = true;
  HeldTrace& t = held[heldCount++];
  t.size = size;
  t.frame = frame;
  t.depth = backtrace(t.frames, 24);
  inTrace = false;
}

}  // namespace detail

// From now on the calling thread's allocations count (the benchmarks run on this thread).
inline void CountThisThread() {
  countedThread = true;
  testsupport::allocationObserver = &detail::Count;
}

// Reads the tracing switches; from now on measured frames may be traced.
inline void StartTracing() {
  const char* count = std::getenv("QUIFFLE_ALLOC_TRACE");
  if (!count) return;
  void* warmUp[1];
  backtrace(warmUp, 1);  // loads the unwinder now, so its own allocations stay out of the trace
  detail::tracesLeft = std::atoll(count);
  detail::steadyOnly = std::getenv("QUIFFLE_ALLOC_TRACE_STEADY") != nullptr;
}

// Around each measured frame: `steady` says whether it began, and then whether it ended, in
// steady play. Frame numbers on the traces tell a buffer's one-off growth from a cost paid again.
inline void BeginFrameTraces(long long frame, bool steady) {
  detail::frame = frame;
  detail::tracing = detail::tracesLeft > 0 && (steady || !detail::steadyOnly);
}
inline void EndFrameTraces(bool steady) {
  using detail::held;
  detail::tracing = false;
  const bool keep = steady || !detail::steadyOnly;
  for (int i = 0; keep && i < detail::heldCount && detail::tracesLeft > 0; ++i, --detail::tracesLeft) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "--- allocation of %zu bytes in frame %lld\n",
                                held[i].size, held[i].frame);
    if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    backtrace_symbols_fd(held[i].frames, held[i].depth, STDERR_FILENO);
  }
  detail::heldCount = 0;
}

// Steady play: the game state has held for the last second of frames and the level's end is not
// reached (completing it saves and reports, which may allocate). Ask once before a frame and once
// after it: a frame that left steady play (a loss, the finish) does not count as steady.
class SteadyPlay {
 public:
  bool operator()() {
    const auto* c = vok::application::Controller::Instance;
    const bool inGame = c && c->state == vok::application::Controller::State::GAME && c->counter &&
                        !c->counter->values.levelProgress.complete &&
                        c->counter->values.levelProgress.progress < c->counter->values.levelProgress.max;
    framesInGame_ = inGame ? framesInGame_ + 1 : 0;
    return framesInGame_ > 60;
  }

 private:
  long long framesInGame_ = 0;
};

}  // namespace benchsupport
