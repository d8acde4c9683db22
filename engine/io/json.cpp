// JSON parsing behind a no-throw wall, and the one place that words and logs skipped values.
#include "engine/io/json.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

// The deepest nesting of objects and lists, counted outside strings; stops once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped whole, so an escaped quote does not end the
      // string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // The bracket just opened is counted in: [{"a":"]"}] gives 2, because the bracket inside the
      // string is never looked at.
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if (c == '}' || c == ']') {
      // A stray closer can take this below zero and make later openings count low; the parser
      // gives up at that same closer, so such a text is refused anyway.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  if (text.size() > kJsonMaxBytes) {
    if (error)
      *error = fmt::format("the text is {} bytes, more than the {} allowed", text.size(), kJsonMaxBytes);
    return std::nullopt;
  }
  if (NestingDepth(text, kJsonMaxDepth) > kJsonMaxDepth) {
    if (error) *error = fmt::format("the text nests deeper than {} levels", kJsonMaxDepth);
    return std::nullopt;
  }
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
  // Numbers, booleans and null are shown with their value, as in "expected a string, found number
  // 120"; strings, lists and objects appear by type alone, which keeps the line short.
  if (value.is_primitive() && !value.is_string()) issue += " " + value.dump();
  spdlog::warn("json {}: {}; left at its default", source_.empty() ? "record" : source_, issue);
  issues_.push_back(std::move(issue));
}

}  // namespace engine
