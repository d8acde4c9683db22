// Reads the include lines of a source tree and finds those that point up the layer order.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// One include line: the file (relative to the root) and what it names ("core/pool.h").
struct Include {
  std::string file;
  std::string target;
  auto operator<=>(const Include&) const = default;
};

// The names of the quoted or angled includes in a source text, in order. Lines that are
// commented out do not count.
[[nodiscard]] std::vector<std::string> IncludedPaths(std::string_view source);

// Every include in the .h and .cpp files under the layer folders of `root` that names a layer
// later in `order` than the file's own. A layer may be a subfolder of another ("gameplay/level"
// before "gameplay"); a path belongs to the longest layer it starts with.
[[nodiscard]] std::set<Include> UpwardIncludes(const std::filesystem::path& root,
                                               const std::vector<std::string>& order);

// The allow-list: "file include  # reason" a line; blank lines and lines starting with '#' are
// skipped. An entry without a reason is reported in `unexplained`.
[[nodiscard]] std::set<Include> ReadAllowList(std::string_view text, std::vector<std::string>* unexplained);

}  // namespace layers
