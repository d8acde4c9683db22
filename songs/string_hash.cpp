// LegacyStringHash: two interleaved djb2-xor lanes over UTF-16 units, combined with a fixed
// multiplier. Unsigned arithmetic throughout, so the wrap-around is defined and identical everywhere.
#include "songs/string_hash.h"

namespace vok {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves `i` past it.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // Plain char may be signed; the cast keeps bytes from 0x80 up from turning negative in the tests
  // below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
  // rejected as overlong.
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      // Stops on the offending byte without consuming it, so E2 41 gives U+FFFD and then 'A'.
      i += k;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string units;
  // Enough for any input: no sequence yields more units than it has bytes.
  units.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      // A surrogate pair carries 10 bits in each half: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      const char32_t v = cp - 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return units;
}

std::int32_t LegacyStringHash(std::u16string_view units) {
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  // Even positions feed h1 and odd ones h2, so "abc" puts a and c in h1 and b in h2. A zero unit
  // ends the text early.
  for (std::size_t i = 0; i < units.size(); i += 2) {
    if (units[i] == 0) break;
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::int32_t LegacyStringHash(std::string_view utf8) {
  return LegacyStringHash(Utf8ToUtf16(utf8));
}

}  // namespace vok
