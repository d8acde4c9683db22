// Song addresses: where a catalogue entry's audio is read from. Packaged songs are files inside
// the content's Audio folder; downloaded songs are URLs, and a catalogue path without a scheme is
// taken relative to the content base address (a file:// folder by default, so the game works offline).
#pragma once

#include <string>
#include <string_view>

namespace vok::songs {

// "file://" + the absolute path, percent-encoded where a URL needs it.
[[nodiscard]] std::string FileUrl(std::string_view absolutePath);

// The file of a packaged song: `audioFolder` + "/" + `fileName`, or "" (with a reason in `error`)
// when the name is not a plain relative path inside that folder ("..", absolute, backslashes).
[[nodiscard]] std::string PackagedSongFile(std::string_view audioFolder, std::string_view fileName,
                                           std::string* error);

// The URL of a downloaded song. "http://..." and "https://..." pass unchanged; a path without a
// scheme is appended to `baseAddress` (a '/' is put between when missing). Any other scheme, and a
// relative path that would leave the base, give "" with a reason in `error`: a catalogue may come
// from the network, and must not make the game read arbitrary local files.
[[nodiscard]] std::string ResolveSongAddress(std::string_view path, std::string_view baseAddress,
                                             std::string* error);

}  // namespace vok::songs
