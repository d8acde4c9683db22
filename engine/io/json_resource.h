// A JSON record shipped in the content. Built-in files can still be broken by a bad build or a
// hand edit; every way of breaking one is logged with what the game does instead, and the caller
// carries on with the default record.
#pragma once

#include <spdlog/spdlog.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"
#include "engine/io/resources.h"

namespace engine {

// Logs the values `ReadRecord` skipped: their count and the first of them.
inline void LogSkippedValues(std::string_view source, const std::vector<std::string>& issues) {
  if (issues.empty()) return;
  spdlog::warn("{}: {} value(s) of the wrong type kept their defaults, first: {}", source, issues.size(),
               issues.front());
}

// The record at `path`; the default record when the file is missing or not a JSON object.
// `consequence` ends the log line of those failures ("the store offers only songs").
template <JsonRecord T>
[[nodiscard]] T ReadRecordResource(const Resources& resources, std::string_view path,
                                   std::string_view consequence) {
  const std::optional<std::string> text = resources.LoadText(path);
  if (!text) {
    spdlog::error("{} is missing; {}", path, consequence);
    return {};
  }
  T record;
  std::string error;
  std::vector<std::string> issues;
  if (!ReadRecord(*text, &record, &error, path, &issues)) {
    spdlog::error("{} is not a JSON object ({}); {}", path, error, consequence);
    return {};
  }
  LogSkippedValues(path, issues);
  return record;
}

}  // namespace engine
