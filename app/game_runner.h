// GameRunner: everything `quiffle` does after its command line is read: content and data folders,
// the log, the engine, the game scene, the frame loop, its limits and the exit line.
#pragma once

#include "app/command_line.h"

namespace vok::app {

// Returns the process exit code: 0 after a normal stop, 2 when the game cannot start.
int RunGame(const CommandLine& options);

}  // namespace vok::app
