// Internet: the plug-in bridge's connectivity answer. On the desktop it comes from the
// machine's network interfaces, unless a setting or `--network` fixes it (tests).
#pragma once

#include <string>
#include <string_view>

namespace vok::platform {

class Internet {
 public:
  enum class Type { NONE = 0, WIFI = 1, CARRIER = 2 };

  // "auto" asks the interfaces; "none", "wifi" and "carrier" fix the answer.
  static void SetOverride(std::string_view mode);
  [[nodiscard]] static Type Status();
  // From a folder laid out like /sys/class/net: an interface that is up (other than loopback)
  // counts; a wireless one gives WIFI, any other (wired) CARRIER. WIFI wins over CARRIER.
  [[nodiscard]] static Type StatusFromInterfaces(const std::string& netClassFolder);

 private:
  static inline std::string override_ = "auto";
};

}  // namespace vok::platform
