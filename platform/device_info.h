// DeviceInfo: what a support mail tells about the player's machine: its model, the system, the
// system language and the game's version. On the desktop these come from the system's own files
// and the locale; nothing here is sent anywhere by itself.
#pragma once

#include <string>
#include <string_view>

namespace vok::platform {

struct DeviceInfo {
  std::string model;     // "Desktop" when the machine does not say
  std::string system;    // "Debian GNU/Linux 12 (bookworm)", else the kernel's name and release
  std::string language;  // "English"; the locale's code when it has no name here; "Unknown"
  std::string version;   // the game's version, "0.1.0"

  [[nodiscard]] static DeviceInfo Current();
  // The language named by a POSIX locale ("de_DE.UTF-8" gives "German"); "Unknown" for an empty,
  // "C" or "POSIX" locale.
  [[nodiscard]] static std::string LanguageName(std::string_view locale);
};

}  // namespace vok::platform
