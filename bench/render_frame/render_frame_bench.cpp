// bench_render_frame: frames per second, CPU time and heap allocations per frame while the
// autoplay bot plays, drawn in a window, against the headless frame cost of the same run. Run it
// under a display, e.g. `LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" bench_render_frame`.
// Allocations are those of the main thread (bench/support/frame_allocations.h); frames of steady
// play are counted apart, and QUIFFLE_ALLOC_TRACE=N traces the window run's.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "bench/support/frame_allocations.h"
#include "core/launch_options.h"
#include "engine/io/data_paths.h"
#include "engine/log.h"
#include "engine/runtime/engine.h"
#include "scene/game_scene.h"

namespace {

// The main thread only: a software renderer adds worker threads of its own.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Figures of one run. They count only when ok is true; Play returns a default Result if the data
// folder or the engine can't be set up.
struct Result {
  bool ok = false;
  double fps = 0;
  double cpuMedianMs = 0;
  double cpuP99Ms = 0;
  double wallMedianMs = 0;
  double allocationsPerFrame = 0;
  double steadyAllocationsPerFrame = 0;
  long long steadyFrames = 0;
  long long steadyFramesAllocating = 0;
};

// Builds a fresh engine and game, plays warmFrames unmeasured, then measures the given number of
// frames. Seed, bot and options are the same for both modes apart from headless, so the two
// results can be compared. frames must be above zero, because the medians index into the sorted
// samples.
Result Play(bool headless, int warmFrames, int frames, bool trace) {
  // The flag prints as 1 or 0, so each mode has its own folder. It is emptied first so that data
  // saved by an earlier run can't change this one.
  const auto dir =
      std::filesystem::temp_directory_path() / ("quiffle-bench-render-" + std::to_string(headless));
  std::filesystem::remove_all(dir);
  std::string error;
  auto paths = engine::DataPaths::Prepare(dir.string(), &error);
  if (!paths) return {};
  engine::EngineConfig config;
  config.headless = headless;
  config.contentRoot = std::string(QUIFFLE_SOURCE_DIR) + "/content";
  config.dataDir = paths->dataDir;
  auto engine = engine::Engine::Create(config, &error);
  if (!engine) {
    std::fprintf(stderr, "bench_render_frame: %s\n", error.c_str());
    return {};
  }
  vok::LaunchOptions options;
  options.contentRoot = config.contentRoot;
  options.dataDir = paths->dataDir;
  options.cacheDir = paths->cacheDir;
  options.network = "none";
  options.seed = 1;
  options.headless = headless;
  options.autoplay = true;
  auto session = vok::BuildGameScene(engine->scene(), options);
  // The bot never slips here, so the figures stay comparable between runs.
  vok::app::AttachAutoplay(engine->scene(), engine->input(), "good").slipEvery = 0;
  benchsupport::SteadyPlay steady;
  for (int i = 0; i < warmFrames; ++i) {
    // The answer is dropped; the call keeps steady polled before each frame, just as in the
    // measured loop.
    steady();
    engine->Frame();
  }
  std::vector<double> cpu, wallFrames;
  // Space is reserved up front because cpu and wallFrames grow before the allocation count is read
  // again, and a regrowth there would be charged to the frame.
  cpu.reserve(static_cast<size_t>(frames));
  wallFrames.reserve(static_cast<size_t>(frames));
  long long allocations = 0, steadyAllocations = 0;
  Result r;
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    const bool isSteady = steady();
    if (trace) benchsupport::BeginFrameTraces(i, isSteady);
    const long long allocationsBefore = benchsupport::allocationCount;
    const double before = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    engine->Frame();
    cpu.push_back((CpuSeconds() - before) * 1000);
    wallFrames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count());
    // The count is taken before steady() and the trace calls below, so whatever they allocate
    // stays out of the frame's figure.
    const long long made = benchsupport::allocationCount - allocationsBefore;
    allocations += made;
    // A frame that left steady play (a loss, the finish) is not counted as steady.
    const bool stayedSteady = isSteady && steady();
    if (stayedSteady) {
      ++r.steadyFrames;
      steadyAllocations += made;
      r.steadyFramesAllocating += made > 0;
    }
    if (trace) benchsupport::EndFrameTraces(stayedSteady);
  }
  // Total wall time includes the bookkeeping between frames, so fps can come out slightly lower
  // than the median frame time suggests.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::sort(cpu.begin(), cpu.end());
  std::sort(wallFrames.begin(), wallFrames.end());
  r.ok = true;
  r.fps = frames / wall;
  r.cpuMedianMs = cpu[cpu.size() / 2];
  // With 1200 frames this is index 1188 of the sorted times, leaving 11 slower frames above it.
  // The index stays below the size for any non-empty run.
  r.cpuP99Ms = cpu[cpu.size() * 99 / 100];
  r.wallMedianMs = wallFrames[wallFrames.size() / 2];
  r.allocationsPerFrame = static_cast<double>(allocations) / frames;
  // A run with no steady frames keeps the default 0 instead of dividing by zero.
  if (r.steadyFrames > 0)
    r.steadyAllocationsPerFrame =
        static_cast<double>(steadyAllocations) / static_cast<double>(r.steadyFrames);
  // The session is released while the engine whose scene it was built on still exists.
  session.reset();
  return r;
}

// Widths follow the header printed in main; change both together.
void PrintRow(const char* mode, const Result& r) {
  std::printf("%-9s %7.1f %10.3f %9.3f %11.3f %11.2f %12.2f %8lld %9lld\n", mode, r.fps, r.cpuMedianMs,
              r.cpuP99Ms, r.wallMedianMs, r.allocationsPerFrame, r.steadyAllocationsPerFrame, r.steadyFrames,
              r.steadyFramesAllocating);
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::CountThisThread();
  engine::log::Init("");
  // Text that is not a number reads as 0 and is raised to 60, so Play always has samples to sort.
  const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 1200;
  const Result headless = Play(true, 240, frames, false);
  // Tracing starts between the two runs, and the headless one passes trace as false, so its frames
  // are not traced.
  benchsupport::StartTracing();
  const Result window = Play(false, 240, frames, true);
  std::printf("%-9s %7s %10s %9s %11s %11s %12s %8s %9s\n", "mode", "fps", "cpu med ms", "cpu p99",
              "wall med ms", "allocs/frm", "steady a/frm", "steady", "allocing");
  if (headless.ok) PrintRow("headless", headless);
  if (!window.ok) {
    std::printf("window: no display (run under xvfb-run)\n");
    // Lacking a window is not a failure in itself: the exit code is 0 as long as the headless run
    // worked.
    return headless.ok ? 0 : 1;
  }
  PrintRow("window", window);
  if (headless.ok && headless.cpuMedianMs > 0)
    std::printf("window frame costs %.1fx the headless frame (median wall time); goal: 60 fps or better\n",
                window.wallMedianMs / headless.wallMedianMs);
  std::printf(
      "allocs: main-thread operator new per frame, overall and in steady play; steady: frames of\n"
      "steady play; allocing: those that allocated at all (goal: none once buffers are warm)\n");
  return 0;
}
