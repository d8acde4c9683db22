// Resources: the game's content files by resource path ("Json/structure.songs", "Levels/_0",
// "Parts/1/__4", "Balls/2005") under one content root. A resource path names a file with or
// without its extension; paths that would leave the root are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Contract:
// - A resource path is relative, uses '/' and has no "." or ".." part, no empty part and no '\\'
//   or NUL; anything else is refused (logged, treated as missing).
// - It resolves to the first regular file among: the path as given, then the path + ".json",
//   ".txt", ".png", ".mp3", ".wav" (in that order).
// - Exists and FilePath only look; LoadText and LoadBytes log a missing or unreadable file.
class Resources {
 public:
  explicit Resources(std::string contentRoot);

  [[nodiscard]] const std::string& root() const { return root_; }
  [[nodiscard]] bool Exists(std::string_view resourcePath) const;
  // The absolute-or-root-relative file path, or "" when there is no such resource.
  [[nodiscard]] std::string FilePath(std::string_view resourcePath) const;
  [[nodiscard]] std::optional<std::string> LoadText(std::string_view resourcePath) const;
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view resourcePath) const;

  // Whether `resourcePath` is a well-formed path inside the root (see the contract).
  [[nodiscard]] static bool IsSafePath(std::string_view resourcePath);

 private:
  std::string FileToLoad(std::string_view resourcePath) const;

  std::string root_;
};

}  // namespace engine
