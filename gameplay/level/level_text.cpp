// Splitting and number reads of the level formats. from_chars keeps the reads independent of
// the locale, so a device set to a comma-decimal language reads "1.5" the same.
#include "gameplay/level/level_text.h"

#include <charconv>
#include <cmath>

namespace vok::application::level {
namespace {

// A fixed set, independent of the locale. It includes '\r', so lines ending in "\r\n" lose it when
// split at '\n'.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// from_chars takes no leading '+', which the formats allow.
std::string_view WithoutPlus(std::string_view text) {
  // "+5" becomes "5", but "+-5" and "++5" stay whole so that from_chars rejects them instead of
  // reading the rest.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> SplitTrimmed(std::string_view text, char separator) {
  // Trimming the whole text first drops blank lines at both ends when splitting at '\n', so a
  // final newline adds no row.
  text = TrimWhiteSpace(text);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      // The last piece is added even when empty: "a;" gives "a" and "".
      pieces.push_back(TrimWhiteSpace(text.substr(start)));
      return pieces;
    }
    pieces.push_back(TrimWhiteSpace(text.substr(start, end - start)));
    start = end + 1;
  }
}

std::optional<std::int32_t> ReadStrictInt(std::string_view text) {
  text = WithoutPlus(TrimWhiteSpace(text));
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // from_chars stops at the first character it cannot use, so the end check is what makes "12x"
  // fail; an out-of-range number comes back as an error.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ReadLenientInt(std::string_view text) {
  if (TrimWhiteSpace(text).empty()) return 0;
  return ReadStrictInt(text);
}

std::optional<float> ReadFloat(std::string_view text) {
  text = WithoutPlus(TrimWhiteSpace(text));
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", hence the finite check. "1,5" stops at the comma and
  // fails the end check.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string InvalidConversionMessage(std::string_view text) {
  std::string message = "Invalid conversion: string (\"";
  message.append(text);
  message += "\") to int (no additional info)";
  return message;
}

}  // namespace vok::application::level
