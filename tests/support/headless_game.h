// The whole game scene on the real engine, headless, as the test programs that play the game
// start it: the shipped content, a data folder of the test's own, the download cache inside it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/launch_options.h"
#include "engine/runtime/engine.h"
#include "scene/game_scene.h"

namespace testsupport {

inline std::string ContentRoot() {
  return std::string(QUIFFLE_SOURCE_DIR) + "/content";
}

// What every headless test game shares; a test sets what it varies (seed, network, ads, ...).
inline vok::LaunchOptions HeadlessOptions(const std::string& dataDir) {
  vok::LaunchOptions options;
  options.contentRoot = ContentRoot();
  options.dataDir = dataDir;
  options.cacheDir = dataDir + "/cache";
  options.headless = true;
  return options;
}

class HeadlessGame {
 public:
  // Starts the engine only, so a test can seed the stored preferences before BuildScene().
  explicit HeadlessGame(vok::LaunchOptions launch, int windowWidth = 540, int windowHeight = 960)
      : options(std::move(launch)) {
    engine::EngineConfig config;
    config.headless = true;
    config.windowWidth = windowWidth;
    config.windowHeight = windowHeight;
    config.contentRoot = options.contentRoot;
    config.dataDir = options.dataDir;
    engine = engine::Engine::Create(config, &error);
  }
  ~HeadlessGame() {
    session.reset();  // unbinds the static services before the engine goes
    engine.reset();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // False when the engine did not start (the reason is in `error`).
  bool BuildScene() {
    if (!engine) return false;
    session = vok::BuildGameScene(engine->scene(), options);
    return session != nullptr;
  }

  // Frames until `done` holds, for at most `seconds` of 60 Hz frames; true when it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (long long i = 0; i < static_cast<long long>(seconds * 60); ++i) {
      if (done()) return true;
      engine->Frame();
    }
    return done();
  }

  const vok::LaunchOptions options;
  std::string error;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<vok::GameSession> session;
};

}  // namespace testsupport
