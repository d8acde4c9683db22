// Autoplay frames: the whole game played by the good bot, headless, as `quiffle --headless
// --autoplay` plays it. Frames are timed one by one on the thread's CPU clock; allocations are
// counted by this program's own operator new. With QUIFFLE_ALLOC_TRACE=N set, the first N
// allocations of the measured frames print a backtrace to standard error (feed the offsets to
// addr2line -f -C -e bench_autoplay_frame); QUIFFLE_ALLOC_TRACE_STEADY=1 traces only frames of
// steady play (a second or more into the game state), whose allocations are also counted apart.
// QUIFFLE_BENCH_FRAMES=N measures N autoplay frames instead of 6000: with the frame number on
// each trace, a long run tells a buffer's one-off growth from a cost paid again and again.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "app/autoplay.h"
#include "app/run_report.h"
#include "core/controller.h"
#include "core/launch_options.h"
#include "engine/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "gameplay/counter.h"
#include "scene/game_scene.h"

namespace {

std::atomic<long long> g_allocations{0};

// Backtraces of measured-frame allocations, for finding where they come from. They are held
// back until the frame ends, so a frame that turns out not to count can drop its own (at most
// 64 a frame: a level change makes more, but those are not the ones being hunted).
std::atomic<bool> g_tracing{false};
long long g_tracesLeft = 0;
thread_local bool t_inTrace = false;

struct HeldTrace {
  std::size_t size = 0;
  long long frame = 0;
  int depth = 0;
  void* frames[24];
};
HeldTrace g_held[64];
int g_heldCount = 0;
long long g_frame = 0;  // of the measured frames, for telling high-water marks from steady costs

void TraceAllocation(std::size_t size) {
  if (t_inTrace || g_heldCount >= static_cast<int>(std::size(g_held))) return;
  t_inTrace = true;
  HeldTrace& t = g_held[g_heldCount++];
  t.size = size;
  t.frame = g_frame;
  t.depth = backtrace(t.frames, 24);
  t_inTrace = false;
}

// Prints the frame's held traces (when `keep`) and forgets them.
void EndFrameTraces(bool keep) {
  for (int i = 0; keep && i < g_heldCount && g_tracesLeft > 0; ++i, --g_tracesLeft) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "--- allocation of %zu bytes in frame %lld\n",
                                g_held[i].size, g_held[i].frame);
    if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    backtrace_symbols_fd(g_held[i].frames, g_held[i].depth, STDERR_FILENO);
  }
  g_heldCount = 0;
}

void StartTracing() {
  const char* count = std::getenv("QUIFFLE_ALLOC_TRACE");
  if (!count) return;
  void* warmUp[1];
  backtrace(warmUp, 1);  // loads the unwinder now, so its own allocations stay out of the trace
  g_tracesLeft = std::atoll(count);
  g_tracing = true;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameStats {
  double median = 0, p99 = 0, allocationsPerFrame = 0;
  long long steadyFrames = 0, steadyFramesAllocating = 0;
  double steadyAllocationsPerFrame = 0, otherAllocationsPerFrame = 0;
};

// Times `frames` frames after `warm` frames of warm-up. `steady()` says, before a frame, whether
// it is one of steady play; those frames' allocations are counted apart (and, with
// QUIFFLE_ALLOC_TRACE_STEADY=1, are the only ones traced).
template <class Frame, class Steady>
FrameStats Measure(Frame frame, Steady steady, int warm, int frames) {
  for (int i = 0; i < warm; ++i) frame();
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  const bool traceSteadyOnly = std::getenv("QUIFFLE_ALLOC_TRACE_STEADY") != nullptr;
  StartTracing();
  const bool tracing = g_tracing;
  long long steadyFrames = 0, steadyFramesAllocating = 0, steadyAllocations = 0, allAllocations = 0;
  for (int i = 0; i < frames; ++i) {
    g_frame = i;
    const bool isSteady = steady();
    if (tracing && traceSteadyOnly) g_tracing = isSteady;
    const long long before = g_allocations.load();
    const double t0 = ThreadCpuMs();
    frame();
    ms.push_back(ThreadCpuMs() - t0);
    const long long made = g_allocations.load() - before;
    allAllocations += made;
    // A frame that left steady play (a loss, the finish) is not counted as steady.
    const bool stayedSteady = isSteady && steady();
    if (stayedSteady) {
      ++steadyFrames;
      steadyAllocations += made;
      steadyFramesAllocating += made > 0;
    }
    EndFrameTraces(!traceSteadyOnly || stayedSteady);
  }
  g_tracing = false;
  std::sort(ms.begin(), ms.end());
  FrameStats s;
  s.median = ms[ms.size() / 2];
  s.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  s.allocationsPerFrame = static_cast<double>(allAllocations) / frames;
  s.steadyFrames = steadyFrames;
  s.steadyFramesAllocating = steadyFramesAllocating;
  if (steadyFrames > 0) s.steadyAllocationsPerFrame = static_cast<double>(steadyAllocations) / steadyFrames;
  if (frames > steadyFrames)
    s.otherAllocationsPerFrame =
        static_cast<double>(allAllocations - steadyAllocations) / (frames - steadyFrames);
  return s;
}

// Steady play: the game state has held for the last second of frames and the level's end is not
// reached (completing it saves and reports, which may allocate).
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

std::unique_ptr<engine::Engine> MakeEngine(const std::string& dataDir) {
  engine::EngineConfig config;
  config.headless = true;
  config.contentRoot = std::string(QUIFFLE_SOURCE_DIR) + "/content";
  config.dataDir = dataDir;
  std::string error;
  return engine::Engine::Create(config, &error);
}

// QUIFFLE_BENCH_FRAMES=N measures N frames of play instead of 6000 (about eleven levels).
int MeasuredFrames() {
  const char* frames = std::getenv("QUIFFLE_BENCH_FRAMES");
  const int n = frames ? std::atoi(frames) : 0;
  return n > 0 ? n : 6000;
}

double g_referenceMedian = 0;

void BM_EmptyEngineFrame(benchmark::State& state) {
  auto engine = MakeEngine("");
  for (auto _ : state) {
    const FrameStats s = Measure([&] { engine->Frame(); }, [] { return false; }, 60, 2000);
    g_referenceMedian = s.median;
    state.counters["median_ms"] = s.median;
    state.counters["p99_ms"] = s.p99;
    state.counters["allocs_per_frame"] = s.allocationsPerFrame;
  }
}
BENCHMARK(BM_EmptyEngineFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoplayFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / ("quiffle-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  {
    auto engine = MakeEngine(data.string());
    vok::LaunchOptions options;
    options.contentRoot = std::string(QUIFFLE_SOURCE_DIR) + "/content";
    options.dataDir = data.string();
    options.cacheDir = (data / "cache").string();
    options.seed = 1;
    options.network = "none";
    options.headless = true;
    options.autoplay = true;
    auto session = vok::BuildGameScene(engine->scene(), options);
    auto& report = vok::app::AttachRunReport(engine->scene());
    report.write = [](const std::string&) {};
    // The bot never slips here, so the figures stay comparable between runs.
    vok::app::AttachAutoplay(engine->scene(), engine->input(), "good").slipEvery = 0;
    for (auto _ : state) {
      // Warm: the start-up, the menu and the first seconds of the first run.
      SteadyPlay steady;
      const FrameStats s = Measure([&] { engine->Frame(); }, [&] { return steady(); }, 900, MeasuredFrames());
      state.counters["median_ms"] = s.median;
      state.counters["p99_ms"] = s.p99;
      state.counters["allocs_per_frame"] = s.allocationsPerFrame;
      state.counters["steady_frames"] = static_cast<double>(s.steadyFrames);
      state.counters["steady_allocs_per_frame"] = s.steadyAllocationsPerFrame;
      // Few allocating frames among many: buffers reaching a new high-water mark, not a cost
      // that every frame pays.
      state.counters["steady_frames_allocating"] = static_cast<double>(s.steadyFramesAllocating);
      state.counters["other_allocs_per_frame"] = s.otherAllocationsPerFrame;
      state.counters["runs"] = report.FinishedRuns();
      if (g_referenceMedian > 0) state.counters["median_vs_empty"] = s.median / g_referenceMedian;
    }
    session.reset();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutoplayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_tracing.load(std::memory_order_relaxed)) TraceAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that the replaced operator new above is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  engine::log::Init("");  // the game's log: standard error, so the report alone is on standard output
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
