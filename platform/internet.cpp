// Internet on Linux: /sys/class/net tells which interfaces are up and which are wireless.
#include "platform/internet.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>

namespace vok::platform {

namespace fs = std::filesystem;

// An unknown mode also drops an override set earlier, going back to "auto".
void Internet::SetOverride(std::string_view mode) {
  if (mode == "auto" || mode == "none" || mode == "wifi" || mode == "carrier") {
    override_ = std::string(mode);
    return;
  }
  spdlog::warn("Internet: network mode '{}' is unknown; asking the interfaces", mode);
  override_ = "auto";
}

Internet::Type Internet::Status() {
  if (override_ == "none") return Type::NONE;
  if (override_ == "wifi") return Type::WIFI;
  if (override_ == "carrier") return Type::CARRIER;
  return StatusFromInterfaces("/sys/class/net");
}

// The error code keeps a folder that cannot be opened from throwing; the loop then has no entries
// and the answer is NONE.
Internet::Type Internet::StatusFromInterfaces(const std::string& netClassFolder) {
  std::error_code ec;
  Type best = Type::NONE;
  for (const auto& entry : fs::directory_iterator(netClassFolder, ec)) {
    const fs::path dir = entry.path();
    if (dir.filename() == "lo") continue;
    std::ifstream stateFile(dir / "operstate");
    std::string state;
    // Reading with >> drops the newline, and an unreadable state stays empty, which is not "up".
    stateFile >> state;
    if (state != "up") continue;
    if (fs::exists(dir / "wireless", ec)) return Type::WIFI;
    // Kept rather than returned, since a wireless interface may still follow in the folder's
    // unspecified order.
    best = Type::CARRIER;
  }
  return best;
}

}  // namespace vok::platform
