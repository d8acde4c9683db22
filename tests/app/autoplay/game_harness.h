// The whole game on a headless engine, as `quiffle --headless --autoplay` runs it: the real
// scene, the run lines and the bot, on a data folder the test owns, so a second start can read
// what the first saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/run_report.h"
#include "engine/io/preferences.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace gametest {

struct Game : testsupport::HeadlessGame {
  vok::app::RunReport* report = nullptr;
  vok::app::Autoplay* bot = nullptr;
  std::vector<std::string> lines;

  // `storedLevel` >= 0 is written to the stored level before the game starts.
  Game(const std::string& data, std::uint32_t seed, const std::string& botPolicy, int storedLevel = -1,
       const std::string& ads = "", const std::string& network = "none")
      : HeadlessGame(Options(data, seed, botPolicy, ads, network)) {
    if (!engine) return;
    if (storedLevel >= 0) {
      engine->context().preferences->SetInt("values.level", storedLevel);
      engine->context().preferences->Save();
    }
    BuildScene();
    report = &vok::app::AttachRunReport(engine->scene());
    report->write = [this](const std::string& line) { lines.push_back(line); };
    if (!botPolicy.empty())
      bot = &vok::app::AttachAutoplay(engine->scene(), engine->input(), botPolicy, seed);
  }

  // Frames until `runs` runs have finished or `seconds` of game time have passed.
  bool PlayRuns(int runs, double seconds) {
    const auto frames = static_cast<long long>(seconds * 60);
    for (long long i = 0; i < frames && report->FinishedRuns() < runs; ++i) engine->Frame();
    return report->FinishedRuns() >= runs;
  }

 private:
  static vok::LaunchOptions Options(const std::string& data, std::uint32_t seed, const std::string& botPolicy,
                                    const std::string& ads, const std::string& network) {
    vok::LaunchOptions options = testsupport::HeadlessOptions(data);
    options.seed = seed;
    options.network = network;
    options.ads = ads;
    options.autoplay = !botPolicy.empty();
    options.bot = botPolicy;
    return options;
  }
};

}  // namespace gametest
