// contentcheck: runs the level content check over a content root (default: the source tree's
// content/) and prints every problem; exits 1 when there is one. With --survey FILE it also
// holds the difficulty curve's rules against the runs tools/survey/play.sh played.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "engine/log.h"
#include "gameplay/level/level_content_check.h"
#include "tools/survey/curve_rules.h"

int main(int argc, char** argv) {
  engine::log::Init("");  // logs to standard error; the report alone goes to standard output
  std::vector<std::string> positional, surveys;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--survey" && i + 1 < argc) {
      surveys.emplace_back(argv[++i]);
    } else {
      positional.push_back(arg);
    }
  }
  const std::string root = !positional.empty() ? positional[0] : std::string(QUIFFLE_SOURCE_DIR) + "/content";
  vok::application::level::ContentCheckOptions options;
  if (positional.size() > 1) options.partCountText = positional[1];
  const engine::Resources resources(root);
  auto report = vok::application::level::CheckContent(resources, options);

  std::vector<survey::RunResult> runs;
  for (const auto& file : surveys) {
    std::ifstream in(file);
    if (!in) {
      report.problems.push_back(file + ": cannot be read");
      continue;
    }
    for (std::string line; std::getline(in, line);)
      if (auto run = survey::ReadResultLine(line)) runs.push_back(std::move(*run));
  }
  if (!surveys.empty()) {
    for (const auto& problem : survey::CheckCurve(runs)) report.problems.push_back("curve: " + problem);
  }
  for (const auto& problem : report.problems) std::printf("%s\n", problem.c_str());
  std::printf("contentcheck: %d parts, %d levels, %zu surveyed runs, %zu problems\n", report.partsChecked,
              report.levelsChecked, runs.size(), report.problems.size());
  return report.ok() ? 0 : 1;
}
