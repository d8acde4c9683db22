// DataPaths: XDG folder rules and the writability check done once at start, so that a save that
// could never be written is reported before the player earns anything.
#include "engine/io/data_paths.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// XDG says a relative value is invalid and must be ignored.
bool Usable(const std::string& dir) {
  return !dir.empty() && dir.front() == '/';
}

bool MakeWritableFolder(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create folder " + dir + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    if (error) *error = dir + " is not a folder";
    return false;
  }
  // access(W_OK) misses read-only mounts and ACLs; writing a file is the real test.
  const std::string probe = dir + "/.write-test-" + std::to_string(::getpid());
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "ok";
    out.flush();
    if (!out) {
      if (error) *error = "cannot write in folder " + dir;
      std::filesystem::remove(probe, ec);
      return false;
    }
  }
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace

DataPathsEnvironment DataPathsEnvironment::FromProcess() {
  return {Env("XDG_DATA_HOME"), Env("XDG_CACHE_HOME"), Env("HOME")};
}

std::optional<DataPaths> DataPaths::Locate(const std::string& dataDirOption,
                                           const DataPathsEnvironment& environment, std::string* error) {
  if (!dataDirOption.empty()) {
    // Absolute from the start: file:// addresses of cached downloads are built from these.
    std::error_code ec;
    std::string dir = std::filesystem::absolute(dataDirOption, ec).lexically_normal().string();
    if (ec) dir = dataDirOption;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return DataPaths{dir, dir + "/cache"};
  }
  const bool haveHome = Usable(environment.home);
  std::string dataHome = Usable(environment.xdgDataHome) ? environment.xdgDataHome
                         : haveHome                      ? environment.home + "/.local/share"
                                                         : std::string();
  std::string cacheHome = Usable(environment.xdgCacheHome) ? environment.xdgCacheHome
                          : haveHome                       ? environment.home + "/.cache"
                                                           : std::string();
  if (dataHome.empty() || cacheHome.empty()) {
    if (error) *error = "no data folder: HOME is not set (use --data-dir DIR)";
    return std::nullopt;
  }
  return DataPaths{dataHome + "/quiffle", cacheHome + "/quiffle"};
}

bool DataPaths::Create(std::string* error) const {
  return MakeWritableFolder(dataDir, error) && MakeWritableFolder(cacheDir, error);
}

std::optional<DataPaths> DataPaths::Prepare(const std::string& dataDirOption, std::string* error) {
  std::optional<DataPaths> paths = Locate(dataDirOption, DataPathsEnvironment::FromProcess(), error);
  if (!paths || !paths->Create(error)) return std::nullopt;
  spdlog::debug("data folder {}, cache folder {}", paths->dataDir, paths->cacheDir);
  return paths;
}

}  // namespace engine
