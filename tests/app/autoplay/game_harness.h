// The whole game on a headless engine, as `quiffle --headless --autoplay` runs it: the real
// scene, the run lines and the bot, with a data folder of its own that outlives the game so a
// second start can read what the first saved.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/run_report.h"
#include "core/launch_options.h"
#include "engine/io/preferences.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "scene/game_scene.h"

namespace gametest {

// A fresh data folder under the test's temporary directory, removed at the end.
struct DataFolder {
  std::filesystem::path path;
  explicit DataFolder(const std::string& name) {
    path = std::filesystem::temp_directory_path() / ("quiffle-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct Game {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<vok::GameSession> session;
  vok::app::RunReport* report = nullptr;
  vok::app::Autoplay* bot = nullptr;
  std::vector<std::string> lines;

  // `storedLevel` >= 0 is written to the stored level before the game starts.
  Game(const std::filesystem::path& data, std::uint32_t seed, const std::string& botPolicy,
       int storedLevel = -1, const std::string& ads = "", const std::string& network = "none") {
    engine::EngineConfig config;
    config.headless = true;
    config.contentRoot = std::string(QUIFFLE_SOURCE_DIR) + "/content";
    config.dataDir = data.string();
    std::string error;
    engine = engine::Engine::Create(config, &error);
    if (!engine) return;
    if (storedLevel >= 0) {
      engine->context().preferences->SetInt("values.level", storedLevel);
      engine->context().preferences->Save();
    }
    vok::LaunchOptions options;
    options.contentRoot = config.contentRoot;
    options.dataDir = config.dataDir;
    options.cacheDir = (data / "cache").string();
    options.seed = seed;
    options.network = network;
    options.headless = true;
    options.ads = ads;
    options.autoplay = !botPolicy.empty();
    options.bot = botPolicy;
    session = vok::BuildGameScene(engine->scene(), options);
    report = &vok::app::AttachRunReport(engine->scene());
    report->write = [this](const std::string& line) { lines.push_back(line); };
    if (!botPolicy.empty()) bot = &vok::app::AttachAutoplay(engine->scene(), engine->input(), botPolicy);
  }
  ~Game() {
    session.reset();  // unbinds the static services before the engine goes
    engine.reset();
  }

  // Frames until `runs` runs have finished or `seconds` of game time have passed.
  bool PlayRuns(int runs, double seconds) {
    const auto frames = static_cast<long long>(seconds * 60);
    for (long long i = 0; i < frames && report->FinishedRuns() < runs; ++i) engine->Frame();
    return report->FinishedRuns() >= runs;
  }
};

}  // namespace gametest
