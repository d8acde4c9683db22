// ContentRoot: where the game's content folder is. An installed tree keeps it at a fixed place
// relative to the executable, so a moved or repackaged tree still finds it; only an executable
// still in its build folder falls back to the source tree's content/.
#pragma once

#include <string>

namespace vok::app {

struct ContentSearch {
  std::string option;             // --content; empty when not given
  std::string executableDir;      // folder of the running executable; empty when unknown
  std::string installedRelative;  // from the executable's folder, e.g. "../share/quiffle/content"
  std::string buildDir;           // the build folder this executable was built into
  std::string sourceContent;      // the source tree's content folder
};

// The absolute content root, or "" with the places looked at in `error`. A folder counts as
// content when it holds Json/; a --content folder only has to exist.
[[nodiscard]] std::string FindContentRoot(const ContentSearch& search, std::string* error);

// The running executable's folder (from /proc/self/exe), or "" when the system does not say.
[[nodiscard]] std::string ExecutableDir();

// The search for this executable: its own folder and the places the build baked in.
[[nodiscard]] ContentSearch ThisExecutablesContentSearch(const std::string& option);

}  // namespace vok::app
