// SupportMail: the escaping is done byte by byte, so any UTF-8 the player typed arrives as it
// was written. The address is checked, not escaped: mail programs decode an escaped "?" back
// into a query of their own.
#include "screens/support_mail.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/media.h"

namespace vok::application::popups {

std::string SupportMail::Escape(std::string_view text) {
  // A mail program shows a "+" as it stands, so spaces go as "%20" like every other byte.
  return platform::Media::Escape(text);
}

bool SupportMail::IsAddress(std::string_view address) {
  const auto at = address.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
  if (address.find('@', at + 1) != std::string_view::npos) return false;
  return std::all_of(address.begin(), address.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == '+' || c == '@';
  });
}

std::optional<std::string> SupportMail::Link(std::string_view address, std::string_view review,
                                             const platform::DeviceInfo& device) {
  if (!IsAddress(address)) {
    // Escaped, so a hostile value cannot break the log into lines of its own.
    spdlog::warn("Rate us: the support address '{}' is not a plain mail address; no mail is opened",
                 Escape(address.substr(0, 80)));
    return std::nullopt;
  }
  std::string body(review);
  body += "\n\n\n";
  for (const std::string* line : {&device.model, &device.system, &device.language}) body += *line + "\n";
  body += "v" + device.version + "\n";
  return "mailto:" + std::string(address) + "?subject=" + Escape(kSubject) + "&body=" + Escape(body);
}

}  // namespace vok::application::popups
