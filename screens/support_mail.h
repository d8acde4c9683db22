// SupportMail: the "mailto:" link a low rating opens, pre-filled with the player's words and what
// support needs to know about the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device_info.h"

namespace vok::application::popups {

class SupportMail {
 public:
  static constexpr std::string_view kSubject = "Quiffle Support Mail";

  // Query-string escaping with every space as "%20" (a mail program would show a "+" as it
  // stands): letters, digits and "-_.~" stay, every other byte becomes "%XX".
  [[nodiscard]] static std::string Escape(std::string_view text);
  // A plain address: one "@" with something on each side, and only letters, digits and
  // ".-_+" around it, so a remote value cannot add recipients, headers or a body of its own.
  [[nodiscard]] static bool IsAddress(std::string_view address);
  // "mailto:" + address + "?subject=" + subject + "&body=" + body, the body being the review,
  // three line breaks, then model, system, language and "v" + version a line each; nothing
  // when the address is not plain (logged).
  [[nodiscard]] static std::optional<std::string> Link(std::string_view address, std::string_view review,
                                                       const platform::DeviceInfo& device);
};

}  // namespace vok::application::popups
