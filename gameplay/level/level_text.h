// The splitting and number reading shared by the level, part and map text formats. Nothing
// here throws: a read that fails returns no value and the caller decides what to skip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok::application::level {

// Trims white space from both ends of `text`, splits it at every `separator` keeping empty
// pieces, and trims each piece. The pieces view into `text`. An empty text gives one empty piece.
[[nodiscard]] std::vector<std::string_view> SplitTrimmed(std::string_view text, char separator);

[[nodiscard]] std::string_view TrimWhiteSpace(std::string_view text);

// A decimal 32-bit integer with an optional sign; anything else (including out of range) fails.
[[nodiscard]] std::optional<std::int32_t> ReadStrictInt(std::string_view text);
// As ReadStrictInt, but the empty text reads as 0.
[[nodiscard]] std::optional<std::int32_t> ReadLenientInt(std::string_view text);
// A finite decimal number with a point ("1", "-0.5", "1.5e2"); "nan", "inf" and "" fail.
[[nodiscard]] std::optional<float> ReadFloat(std::string_view text);

// The text of a failed integer read, for log lines.
[[nodiscard]] std::string InvalidConversionMessage(std::string_view text);

}  // namespace vok::application::level
