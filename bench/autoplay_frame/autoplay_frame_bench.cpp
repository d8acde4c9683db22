// Autoplay frames: the whole game played by the good bot, headless, as `quiffle --headless
// --autoplay` plays it. Frames are timed one by one on the thread's CPU clock; allocations are the
// main thread's (bench/support/frame_allocations.h, which also traces them), with frames of steady
// play counted apart. QUIFFLE_BENCH_FRAMES=N measures N autoplay frames instead of 6000: with the
// frame number on each trace, a long run tells a buffer's one-off growth from a cost paid again.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/autoplay.h"
#include "app/run_report.h"
#include "bench/support/frame_allocations.h"
#include "core/launch_options.h"
#include "engine/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "scene/game_scene.h"

namespace {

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
  benchsupport::StartTracing();
  long long steadyFrames = 0, steadyFramesAllocating = 0, steadyAllocations = 0, allAllocations = 0;
  for (int i = 0; i < frames; ++i) {
    const bool isSteady = steady();
    benchsupport::BeginFrameTraces(i, isSteady);
    const long long before = benchsupport::allocationCount;
    const double t0 = ThreadCpuMs();
    frame();
    ms.push_back(ThreadCpuMs() - t0);
    const long long made = benchsupport::allocationCount - before;
    allAllocations += made;
    // A frame that left steady play (a loss, the finish) is not counted as steady.
    const bool stayedSteady = isSteady && steady();
    if (stayedSteady) {
      ++steadyFrames;
      steadyAllocations += made;
      steadyFramesAllocating += made > 0;
    }
    benchsupport::EndFrameTraces(stayedSteady);
  }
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
      benchsupport::SteadyPlay steady;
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

int main(int argc, char** argv) {
  engine::log::Init("");  // the game's log: standard error, so the report alone is on standard output
  benchsupport::CountThisThread();  // workers' allocations are theirs
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
