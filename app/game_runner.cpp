// The frame loop around the game: folders, log, engine, scene, stop conditions, exit line.
#include "app/game_runner.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/beat_watch.h"
#include "app/content_root.h"
#include "app/run_report.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/ui_tree.h"
#include "core/controller.h"
#include "core/launch_options.h"
#include "core/times.h"
#include "engine/io/data_paths.h"
#include "engine/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "scene/game_scene.h"
#include "songs/beat_analysis.h"
#include "songs/beat_file_analysis.h"

namespace vok::app {

namespace {

int RunAnalysis(const std::string& file) {
  engine::log::Init("");
  std::string error;
  const auto analysis = vok::songs::AnalyseFile(file, &error);
  if (!analysis) {
    std::fprintf(stderr, "quiffle: cannot analyse %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s\n", vok::songs::BeatAnalysisToJson(*analysis).c_str());
  return 0;
}

LaunchOptions ToLaunchOptions(const CommandLine& cl, const std::string& content,
                              const engine::DataPaths& paths) {
  LaunchOptions o;
  o.contentRoot = content;
  o.dataDir = paths.dataDir;
  o.cacheDir = paths.cacheDir;
  o.settingsFile = cl.settingsFile;
  o.remote = cl.remote;
  o.seed = cl.seed;
  o.network = cl.network;
  o.ads = cl.ads;
  o.services = cl.services;
  o.headless = cl.headless;
  o.autoplay = cl.autoplay;
  o.bot = cl.bot;
  o.runs = cl.runs;
  return o;
}

// After the last run its ending plays out (the interstitial, the way back to a new attempt), so
// the exit line shows where the game landed; a game that never lands stops after this long.
constexpr double kLastRunEndingSeconds = 30;

class StopCondition {
 public:
  explicit StopCondition(const CommandLine& cl) : cl_(cl) {}

  bool operator()(engine::Engine& engine, const RunReport& runs, const GameSession& session) {
    const engine::Time& time = engine.time();
    if (cl_.frames && time.frameCount >= *cl_.frames) return true;
    if (cl_.seconds && time.unscaledTime + 1e-9 >= *cl_.seconds) return true;
    if (!cl_.autoplay || cl_.runs <= 0 || runs.FinishedRuns() < cl_.runs) return false;
    if (lastRunAt_ < 0) lastRunAt_ = time.unscaledTime;
    const std::string state = session.StateName();
    return state == "PREPARE" || state == "MENU" || time.unscaledTime - lastRunAt_ > kLastRunEndingSeconds;
  }

 private:
  const CommandLine& cl_;
  double lastRunAt_ = -1;  // game time when the last run finished; < 0 until then
};

// The game's wall clock for the length of a run: the device's, moved by --clock-offset. A
// headless run stepped as fast as the machine goes reads the device once and then advances by
// its own frames, so that cool-downs end on the same frame on any machine.
class WallClock {
 public:
  WallClock(const CommandLine& cl, engine::Engine& engine) {
    const long long offset = cl.clockOffset;
    if (offset != 0)
      spdlog::info("Clock offset: the game's wall clock runs {:+d} s from the device's", offset);
    if (engine.time().unpaced) {
      const long long start = Times::DeviceNow();
      const engine::Time& time = engine.time();
      Times::SetClock([start, offset, &time] {
        return static_cast<int>(start + offset + static_cast<long long>(time.unscaledTime));
      });
    } else if (offset != 0) {
      Times::SetClock([offset] { return static_cast<int>(Times::DeviceNow() + offset); });
    }
  }
  ~WallClock() { Times::SetClock({}); }
  WallClock(const WallClock&) = delete;
  WallClock& operator=(const WallClock&) = delete;
};

// What --script and --ui-tree add to the frame loop.
struct Automation {
  std::optional<ScriptPlayer> script;
  std::optional<UiTreeReport> tree;
};

}  // namespace

int RunGame(const CommandLine& cl) {
  if (!cl.analyse.empty()) return RunAnalysis(cl.analyse);

  std::optional<std::vector<ScriptStep>> steps;
  if (!cl.script.empty()) {
    std::string why;
    steps = LoadScript(cl.script, &why);
    if (!steps) {
      std::fprintf(stderr, "quiffle: script %s: %s\n", cl.script.c_str(), why.c_str());
      return 2;
    }
  }

  std::string error;
  const std::string content = FindContentRoot(ThisExecutablesContentSearch(cl.contentDir), &error);
  if (content.empty()) {
    std::fprintf(stderr, "quiffle: %s\n", error.c_str());
    return 2;
  }
  const auto paths = engine::DataPaths::Prepare(cl.dataDir, &error);
  if (!paths) {
    std::fprintf(stderr, "quiffle: cannot use the data folder: %s\n", error.c_str());
    return 2;
  }
  engine::log::Init(paths->LogFile(), cl.verbose);
  spdlog::info("Quiffle starting: content {}, data {}", content, paths->dataDir);

  engine::EngineConfig config;
  config.headless = cl.headless;
  config.realtime = cl.realtime;
  config.windowWidth = cl.windowWidth;
  config.windowHeight = cl.windowHeight;
  config.contentRoot = content;
  config.dataDir = paths->dataDir;
  auto engine = engine::Engine::Create(config, &error);
  if (!engine) {
    std::fprintf(stderr, "quiffle: %s\n", error.c_str());
    return 2;
  }
  if (!cl.screenshot.empty() && !engine->hasWindow())
    spdlog::warn("--screenshot needs a window; no screenshot will be saved in headless mode");

  const WallClock clock(cl, *engine);
  auto session = BuildGameScene(engine->scene(), ToLaunchOptions(cl, content, *paths));
  RunReport& runs = AttachRunReport(engine->scene());  // every finished run prints its line
  if (cl.autoplay) runs.beats = &AttachBeatWatch(engine->scene());
  if (cl.autoplay) AttachAutoplay(engine->scene(), engine->input(), cl.bot, cl.seed.value_or(0));
  Automation automation;
  if (steps) automation.script.emplace(std::move(*steps), *engine, CurrentStateName);
  if (cl.uiTree) automation.tree.emplace(*engine, CurrentStateName);
  if (automation.script && automation.tree)
    automation.script->afterScreenshot = [&automation] { automation.tree->Write(); };
  // After the last step the game stops, unless a frame or time limit asks for more.
  const bool scriptEndsRun = !cl.frames && !cl.seconds;
  StopCondition shouldStop(cl);
  int exitCode = 0;
  bool running = true;
  while (running && engine->Frame()) {
    if (automation.tree) automation.tree->AfterFrame();
    if (auto& script = automation.script) {
      const ScriptPlayer::Status status = script->AfterFrame();
      if (status == ScriptPlayer::Status::FAILED) break;
      if (status == ScriptPlayer::Status::DONE && scriptEndsRun) break;
    }
    running = !shouldStop(*engine, runs, *session);
  }
  if (auto& script = automation.script) {
    script->Abort(running ? "the window was closed" : "the frame or time limit came first");
    if (script->status() == ScriptPlayer::Status::FAILED) exitCode = 3;
  }
  if (!cl.screenshot.empty() && engine->hasWindow()) {
    if (engine->Screenshot(cl.screenshot))
      spdlog::info("Screenshot saved to {}", cl.screenshot);
    else
      spdlog::error("Could not save the screenshot to {}", cl.screenshot);
  }
  std::printf("{\"event\":\"exit\",\"state\":\"%s\",\"frames\":%lld,\"beats\":%lld,\"runs\":%d}\n",
              session->StateName().c_str(), static_cast<long long>(engine->time().frameCount),
              static_cast<long long>(session->DeliveredBeats()), runs.FinishedRuns());
  std::fflush(stdout);
  session.reset();
  return exitCode;
}

}  // namespace vok::app
