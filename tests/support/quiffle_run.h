// RunQuiffle: the `quiffle` command run as a process of its own with a script, as a QA job or a
// player's bug report runs it; its standard output read back as JSON lines.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct QuiffleRun {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;  // standard output, one JSON line each
  std::string errors;                 // standard error
};

// `steps` go to a script file in `dir`; the game keeps its data in `dir`/data, so runs on one
// folder follow each other like starts of one installation.
inline QuiffleRun RunQuiffle(const TempDir& dir, const std::string& steps, const std::string& options) {
  const std::string script = dir / "script.txt";
  std::ofstream(script) << steps;
  const std::string errors = dir / "stderr.txt";
  const std::string command = std::string(QUIFFLE_BINARY_DIR) + "/quiffle --data-dir '" + (dir / "data") +
                              "' --script '" + script + "' " + options + " 2>'" + errors + "'";
  QuiffleRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return run;
  }
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    auto json = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << "not a JSON line on standard output: " << line;
    if (!json.is_discarded()) run.lines.push_back(std::move(json));
    line.clear();
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  run.errors = text.str();
  return run;
}

}  // namespace testsupport
