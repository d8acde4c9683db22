// bench_render_frame: frames per second and CPU time per frame while the autoplay bot plays,
// drawn in a window, against the headless frame cost of the same run. Run it under a display,
// e.g. `LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" bench_render_frame`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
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

struct Result {
  bool ok = false;
  double fps = 0;
  double cpuMedianMs = 0;
  double cpuP99Ms = 0;
  double wallMedianMs = 0;
};

Result Play(bool headless, int warmFrames, int frames) {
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
  for (int i = 0; i < warmFrames; ++i) engine->Frame();
  std::vector<double> cpu, wallFrames;
  cpu.reserve(static_cast<size_t>(frames));
  wallFrames.reserve(static_cast<size_t>(frames));
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    const double before = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    engine->Frame();
    cpu.push_back((CpuSeconds() - before) * 1000);
    wallFrames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count());
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::sort(cpu.begin(), cpu.end());
  std::sort(wallFrames.begin(), wallFrames.end());
  Result r;
  r.ok = true;
  r.fps = frames / wall;
  r.cpuMedianMs = cpu[cpu.size() / 2];
  r.cpuP99Ms = cpu[cpu.size() * 99 / 100];
  r.wallMedianMs = wallFrames[wallFrames.size() / 2];
  session.reset();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Init("");
  const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 1200;
  const Result headless = Play(true, 240, frames);
  const Result window = Play(false, 240, frames);
  std::printf("%-10s %10s %14s %14s %15s\n", "mode", "fps", "cpu median ms", "cpu p99 ms", "wall median ms");
  if (headless.ok)
    std::printf("%-10s %10.1f %14.3f %14.3f %15.3f\n", "headless", headless.fps, headless.cpuMedianMs,
                headless.cpuP99Ms, headless.wallMedianMs);
  if (!window.ok) {
    std::printf("window: no display (run under xvfb-run)\n");
    return headless.ok ? 0 : 1;
  }
  std::printf("%-10s %10.1f %14.3f %14.3f %15.3f\n", "window", window.fps, window.cpuMedianMs,
              window.cpuP99Ms, window.wallMedianMs);
  if (headless.ok && headless.cpuMedianMs > 0)
    std::printf("window frame costs %.1fx the headless frame (median wall time); goal: 60 fps or better\n",
                window.wallMedianMs / headless.wallMedianMs);
  return 0;
}
