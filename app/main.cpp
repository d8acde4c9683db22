// quiffle: opens a window and plays, or runs headless for tests, demos and the autoplay bot.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/game_runner.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  const auto options = vok::app::ParseCommandLine(argc, argv, exitCode);
  if (!options) return exitCode;
  return vok::app::RunGame(*options);
}
