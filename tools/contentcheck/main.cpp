// contentcheck: runs the level content check over a content root (default: the source tree's
// content/) and prints every problem; exits 1 when there is one.
#include <cstdio>
#include <string>

#include "engine/io/resources.h"
#include "engine/log.h"
#include "gameplay/level/level_content_check.h"

int main(int argc, char** argv) {
  engine::log::Init("");  // logs to standard error; the report alone goes to standard output
  const std::string root = argc > 1 ? argv[1] : std::string(QUIFFLE_SOURCE_DIR) + "/content";
  vok::application::level::ContentCheckOptions options;
  if (argc > 2) options.partCountText = argv[2];
  const engine::Resources resources(root);
  const auto report = vok::application::level::CheckContent(resources, options);
  for (const auto& problem : report.problems) std::printf("%s\n", problem.c_str());
  std::printf("contentcheck: %d parts, %d levels, %zu problems\n", report.partsChecked, report.levelsChecked,
              report.problems.size());
  return report.ok() ? 0 : 1;
}
