// Song addresses: resolution and the checks that keep catalogue paths inside their folders.
#include "songs/song_address.h"

#include <cctype>

#include "engine/io/resources.h"

namespace vok::songs {

namespace {

// The scheme of "scheme://rest" in lower case, or "" when the text has none.
std::string SchemeOf(std::string_view text) {
  const std::size_t colon = text.find("://");
  // A colon at index 0 counts as no scheme, which also guarantees that scheme holds at least one
  // character when front() is read below.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string{};
}

bool IsUrlSafe(unsigned char c) {
  return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string FileUrl(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : absolutePath) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could be negative, and the
    // shift below would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUrlSafe(c)) {
      url += ch;
    } else {
      url += '%';
      // High four bits first, then the low four: a space (0x20) becomes "%20".
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::string PackagedSongFile(std::string_view audioFolder, std::string_view fileName, std::string* error) {
  if (!engine::Resources::IsSafePath(fileName)) {
    if (error)
      *error =
          "packaged song path '" + std::string(fileName) + "' is not a plain path inside the audio folder";
    return {};
  }
  return std::string(audioFolder) + "/" + std::string(fileName);
}

std::string ResolveSongAddress(std::string_view path, std::string_view baseAddress, std::string* error) {
  const std::string scheme = SchemeOf(path);
  if (scheme == "http" || scheme == "https") return std::string(path);
  if (!scheme.empty()) {
    if (error)
      *error =
          "song address '" + std::string(path) + "' uses the scheme '" + scheme + "' (only http and https)";
    return {};
  }
  if (!engine::Resources::IsSafePath(path)) {
    if (error)
      *error = "song path '" + std::string(path) + "' is not a plain path below the content base address";
    return {};
  }
  std::string url(baseAddress);
  if (!url.empty() && url.back() != '/') url += '/';
  return url + std::string(path);
}

}  // namespace vok::songs
