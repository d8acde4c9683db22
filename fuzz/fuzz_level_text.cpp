// Fuzz target: level, part and map texts as they come from content or remote parameters.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gameplay/level/level_composer.h"
#include "gameplay/level/level_parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A view of the fuzzer's bytes without a copy; they may contain zeros and have no terminator.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  namespace level = vok::application::level;
  (void)level::getTextData(text);
  // substr clamps, so inputs shorter than 64 bytes pass whole.
  const auto counts = level::ReadPartCounts(text.substr(0, 64));
  const auto descriptions = level::SplitLevelDescriptions(text);
  std::vector<std::string> problems;
  // Reads at most eight descriptions, which bounds the time spent on an input that splits into
  // very many.
  for (std::size_t i = 0; i < descriptions.size() && i < 8; ++i)
    (void)level::ReadLevelDescription(descriptions[i], counts, static_cast<int>(i), &problems);
  return 0;
}
