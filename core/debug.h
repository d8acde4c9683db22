// Debug: the game's own informational log lines, silenced as a whole when the build settings
// disable application logs. Warnings about bad input go straight to spdlog and always appear.
#pragma once

#include <spdlog/spdlog.h>

#include <string_view>

namespace vok {

class Debug {
 public:
  static void SetEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] static bool IsEnabled() { return enabled_; }

  template <class... Args>
  static void Log(spdlog::format_string_t<Args...> format, Args&&... args) {
    if (enabled_) spdlog::info(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void LogError(spdlog::format_string_t<Args...> format, Args&&... args) {
    if (enabled_) spdlog::error(format, std::forward<Args>(args)...);
  }

  // An identifier or key as logs may show it: its first four characters and an ellipsis.
  [[nodiscard]] static std::string Mask(std::string_view secret) {
    if (secret.empty()) return "(empty)";
    return std::string(secret.substr(0, 4)) + "\u2026";
  }

 private:
  static inline bool enabled_ = true;
};

}  // namespace vok
