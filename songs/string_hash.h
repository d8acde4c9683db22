// The 32-bit text hash that names download cache files. The cache is found again only through
// these names, so the value must never change between runs, builds or machines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

// The hash of a text's UTF-16 code units (UTF-8 in, invalid bytes read as U+FFFD), in the
// classic two-lane times-33 form. "abc" gives 1099313834 and "" gives 371857150.
[[nodiscard]] std::int32_t LegacyStringHash(std::string_view utf8);
[[nodiscard]] std::int32_t LegacyStringHash(std::u16string_view units);

// UTF-8 to UTF-16 code units; each invalid or truncated sequence becomes one U+FFFD.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace vok
