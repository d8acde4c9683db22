// CommandLine: the options of the `quiffle` executable, parsed with CLI11 and checked.
#pragma once

#include <optional>
#include <string>

namespace vok::app {

struct CommandLine {
  bool headless = false;
  bool realtime = false;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string dataDir;
  std::string contentDir;
  std::string settingsFile;
  std::string remote;
  std::optional<unsigned> seed;
  std::optional<long long> frames;
  std::optional<double> seconds;
  bool autoplay = false;
  int runs = 0;
  std::string bot = "good";
  std::string network = "auto";
  std::string ads;
  std::string services = "local";
  std::string screenshot;
  std::string analyse;
  std::string script;
  bool uiTree = false;
  long long clockOffset = 0;  // seconds the game's wall clock is moved by
  bool verbose = false;
};

// Parses argv. On --help prints the usage on standard output and returns exit code 0 in
// `exitCode`; on a bad option prints the reason on standard error and returns a non-zero code.
// Returns the options when the game should run.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace vok::app
