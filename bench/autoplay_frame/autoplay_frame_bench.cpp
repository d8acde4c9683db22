// Autoplay frames: the whole game played by the good bot, headless, as `quiffle --headless
// --autoplay` plays it. Frames are timed one by one on the thread's CPU clock; allocations are
// counted by this program's own operator new. With QUIFFLE_ALLOC_TRACE=N set, the first N
// allocations of the measured frames print a backtrace to standard error (feed the offsets to
// addr2line -f -C -e bench_autoplay_frame).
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
#include "core/launch_options.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "scene/game_scene.h"

namespace {

std::atomic<long long> g_allocations{0};

// Backtraces of measured-frame allocations, for finding where they come from.
std::atomic<bool> g_tracing{false};
long long g_tracesLeft = 0;
thread_local bool t_inTrace = false;

void TraceAllocation(std::size_t size) {
  if (t_inTrace || g_tracesLeft <= 0) return;
  t_inTrace = true;
  --g_tracesLeft;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  char line[64];
  const int n = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
  if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  t_inTrace = false;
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
};

// Times `frames` frames after `warm` frames of warm-up.
template <class Frame>
FrameStats Measure(Frame frame, int warm, int frames) {
  for (int i = 0; i < warm; ++i) frame();
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  StartTracing();
  const long long before = g_allocations.load();
  for (int i = 0; i < frames; ++i) {
    const double t0 = ThreadCpuMs();
    frame();
    ms.push_back(ThreadCpuMs() - t0);
  }
  const long long allocations = g_allocations.load() - before;
  g_tracing = false;
  std::sort(ms.begin(), ms.end());
  FrameStats s;
  s.median = ms[ms.size() / 2];
  s.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  s.allocationsPerFrame = static_cast<double>(allocations) / frames;
  return s;
}

std::unique_ptr<engine::Engine> MakeEngine(const std::string& dataDir) {
  engine::EngineConfig config;
  config.headless = true;
  config.contentRoot = std::string(QUIFFLE_SOURCE_DIR) + "/content";
  config.dataDir = dataDir;
  std::string error;
  return engine::Engine::Create(config, &error);
}

double g_referenceMedian = 0;

void BM_EmptyEngineFrame(benchmark::State& state) {
  auto engine = MakeEngine("");
  for (auto _ : state) {
    const FrameStats s = Measure([&] { engine->Frame(); }, 60, 2000);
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
      const FrameStats s = Measure([&] { engine->Frame(); }, 900, 6000);
      state.counters["median_ms"] = s.median;
      state.counters["p99_ms"] = s.p99;
      state.counters["allocs_per_frame"] = s.allocationsPerFrame;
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
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

BENCHMARK_MAIN();
