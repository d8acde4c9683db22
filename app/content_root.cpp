// Content lookup. The build folder's source-tree fallback is tied to the executable's own folder,
// not to whether the source tree exists, so an installed copy never silently plays a developer's
// checkout and a relocated tree without content says so instead.
#include "app/content_root.h"

#include <filesystem>
#include <system_error>

namespace vok::app {

namespace fs = std::filesystem;

namespace {

bool IsContentFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "Json", ec);
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

std::string FindContentRoot(const ContentSearch& search, std::string* error) {
  std::error_code ec;
  if (!search.option.empty()) {
    if (fs::is_directory(search.option, ec))
      return fs::absolute(search.option, ec).lexically_normal().string();
    *error = "content folder '" + search.option + "' does not exist";
    return {};
  }
  std::string looked;
  if (!search.executableDir.empty()) {
    const fs::path installed = (fs::path(search.executableDir) / search.installedRelative).lexically_normal();
    if (IsContentFolder(installed)) return fs::absolute(installed, ec).string();
    looked = installed.string();
  }
  if (SameFolder(search.executableDir, search.buildDir)) {
    if (IsContentFolder(search.sourceContent)) return search.sourceContent;
    looked += (looked.empty() ? "" : " and ") + search.sourceContent;
  }
  if (looked.empty()) looked = "nowhere: the executable's folder is unknown";
  *error = "no content folder found (looked in " + looked + "); reinstall the game or pass --content DIR";
  return {};
}

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

ContentSearch ThisExecutablesContentSearch(const std::string& option) {
  return {option, ExecutableDir(), QUIFFLE_CONTENT_RELATIVE, QUIFFLE_BUILD_DIR,
          std::string(QUIFFLE_SOURCE_DIR) + "/content"};
}

}  // namespace vok::app
