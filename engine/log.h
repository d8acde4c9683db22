// Log: one place that sets up the game's log (standard error and, with a data folder, the
// quiffle.log file there). Code logs with spdlog's calls; nothing goes to standard output.
#pragma once

#include <string>

namespace engine::log {

// Safe to call again (tests); an empty path logs to standard error only.
void Init(const std::string& logFile, bool verbose = false);

}  // namespace engine::log
