// survey: reads the runs that tools/survey/play.sh played, composes the levels they played to
// count what their layouts hold, and prints the difficulty curve band by band; draws it as a PNG
// with --chart. Not a test: the content check holds the curve's rules (contentcheck --survey).
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "engine/log.h"
#include "gameplay/controller_challenges.h"
#include "tools/survey/curve_chart.h"
#include "tools/survey/curve_rules.h"
#include "tools/survey/survey_stats.h"

namespace {

// Turns result files into the printed survey table. The main function reads the runs,
// MeasureLevels composes each level up to the highest one played, and the two are merged into
// bands that feed the table and the optional chart. Bad usage or an unreadable file exits with 2
// and a failed chart with 1; curve problems are printed but don't change the exit code.
int Usage() {
  std::fprintf(stderr,
               "usage: survey [--content DIR] [--chart FILE.png] [--band N] [--draws N] RESULTS...\n"
               "  RESULTS: lines of tools/survey/play.sh (\"BOT LEVEL SEED RUN_LINE\")\n");
  return 2;
}

// Each draw is a composition of its own, as a fresh start of the game draws its levels anew.
std::map<int, std::vector<survey::LevelShape>> MeasureLevels(const engine::Resources& resources,
                                                             int lastLevel, int draws) {
  std::map<int, std::vector<survey::LevelShape>> shapes;
  for (int draw = 0; draw < draws; ++draw) {
    // Fixed seeds 1, 2, 3 and so on make a repeated survey measure the same layouts. The generator
    // must outlive the challenges object below, whose callback holds a reference to it.
    std::mt19937 random(static_cast<unsigned>(draw + 1));
    vok::application::ControllerChallenges challenges(
        {{},
         [&](std::string_view path) { return resources.LoadText(path); },
         [&](std::int32_t min, std::int32_t max) {
           return std::uniform_int_distribution<std::int32_t>(min, max)(random);
         }});
    // All levels of a draw share one generator, so they have to be built in order from 0: skipping
    // or reordering levels would change the random numbers the later ones get.
    for (int level = 0; level <= lastLevel; ++level)
      shapes[level].push_back(survey::MeasureLevel(challenges.buildMap(level)));
  }
  return shapes;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Init("");
  std::string content = std::string(QUIFFLE_SOURCE_DIR) + "/content", chart;
  int band = 5, draws = 5;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last without its value matches none of the value branches, falls through to
    // the check for leading dashes and prints the usage.
    const bool hasValue = i + 1 < argc;
    if (arg == "--content" && hasValue) {
      content = argv[++i];
    } else if (arg == "--chart" && hasValue) {
      chart = argv[++i];
    } else if (arg == "--band" && hasValue) {
      // Text that isn't a number reads as 0 and is raised to 1, as are zero and negative values.
      band = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--draws" && hasValue) {
      draws = std::max(1, std::atoi(argv[++i]));
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) return Usage();

  std::vector<survey::RunResult> runs;
  int unread = 0, lastLevel = 0;
  for (const auto& file : files) {
    std::ifstream in(file);
    // One unreadable file stops the survey before any level is composed, so a table never silently
    // lacks a whole file.
    if (!in) {
      std::fprintf(stderr, "survey: cannot read %s\n", file.c_str());
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      if (auto run = survey::ReadResultLine(line)) {
        // The highest level seen decides how many levels are composed afterwards, so all the files
        // must be read first.
        lastLevel = std::max(lastLevel, run->level);
        runs.push_back(std::move(*run));
      } else if (!line.empty()) {
        ++unread;
      }
    }
  }
  if (unread) std::fprintf(stderr, "survey: %d lines did not read and were left out\n", unread);

  const engine::Resources resources(content);
  const auto bands = survey::MakeBands(runs, MeasureLevels(resources, lastLevel, draws), band);
  // The column widths here must match those of the row format below. The first column is 7 wide
  // because a band prints as three digits, a dash and three digits. The second heading line holds
  // the units.
  std::printf("%-7s %6s %6s %6s %8s %6s %6s %8s %5s %7s %7s %7s\n", "levels", "idle", "player", "good",
              "seconds", "beat", "plain", "enemies", "gap", "narrow", "moving", "beatmov");
  std::printf("%-7s %6s %6s %6s %8s %6s %6s %8s %5s %7s %7s %7s\n", "", "%", "%", "%", "finish", "%", "%",
              "/row", "cells", "%", "/row", "/row");
  for (const auto& b : bands) {
    auto rate = [&](const char* bot) {
      const auto found = b.bots.find(bot);
      return found == b.bots.end() ? std::string("-")
                                   : std::to_string(static_cast<int>(found->second.percent() + 0.5));
    };
    auto percent = [](double share) {
      // A negative share stands for no value and prints as a dash. Otherwise 0.826 becomes 83.
      return share < 0 ? std::string("-") : std::to_string(static_cast<int>(share * 100 + 0.5));
    };
    std::printf("%3d-%-3d %6s %6s %6s %8.1f %6s %6s %8.2f %5.2f %7.0f %7.3f %7.3f\n", b.first, b.last,
                rate("idle").c_str(), rate("player").c_str(), rate("good").c_str(), b.secondsToFinish,
                percent(b.beatShare).c_str(), percent(b.plainBeats).c_str(), b.enemiesPerRow, b.gapCells,
                b.narrowShare * 100, b.movingPerRow, b.beatMovingPerRow);
  }
  // Uses the default rules, whatever --band says: the rules work on single levels and don't see
  // the table's bands.
  const auto problems = survey::CheckCurve(runs);
  for (const auto& p : problems) std::printf("curve: %s\n", p.c_str());
  std::printf("survey: %zu runs, %zu bands, %zu curve problems\n", runs.size(), bands.size(),
              problems.size());
  if (!chart.empty()) {
    // Also fails when there are no bands to draw. The table is already printed by then, so only
    // the picture is lost.
    if (!survey::DrawCurveChart(bands, chart)) {
      std::fprintf(stderr, "survey: could not write the chart %s\n", chart.c_str());
      return 1;
    }
    std::printf("survey: chart written to %s\n", chart.c_str());
  }
  return 0;
}
