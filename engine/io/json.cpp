// JSON parsing behind a no-throw wall, and the one place that words and logs skipped values.
#include "engine/io/json.h"

#include <spdlog/spdlog.h>

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

void JsonReader::Report(const std::string& path, const Json& value, const char* expected) {
  const std::string where = path.empty() ? std::string("(top level)") : path;
  std::string issue = where + ": expected " + expected + ", found " + value.type_name();
  if (value.is_primitive() && !value.is_string()) issue += " " + value.dump();
  spdlog::warn("json {}: {}; left at its default", source_.empty() ? "record" : source_, issue);
  issues_.push_back(std::move(issue));
}

}  // namespace engine
