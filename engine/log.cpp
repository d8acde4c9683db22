// The game's log: standard error plus the data folder's quiffle.log.
#include "engine/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace engine::log {

void Init(const std::string& logFile, bool verbose) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  if (!logFile.empty()) {
    try {
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile, false));
    } catch (const spdlog::spdlog_ex& e) {
      // The data folder was checked before; still, a log file is never worth stopping the game.
      fprintf(stderr, "log: cannot open %s (%s); logging to standard error only\n", logFile.c_str(),
              e.what());
    }
  }
  auto logger = std::make_shared<spdlog::logger>("quiffle", sinks.begin(), sinks.end());
  logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->flush_on(spdlog::level::info);
  spdlog::set_default_logger(logger);
}

}  // namespace engine::log
