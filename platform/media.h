// Media: the plug-in bridge's link opener. On the desktop the page is opened with xdg-open,
// started without a shell, and only for http, https and mailto addresses.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vok::platform {

class Media {
 public:
  static void OpenStore(std::string_view applicationId, std::string_view package);
  static void OpenApplication(std::string_view applicationId, std::string_view package);
  static void OpenFacebook(std::string_view accountId);
  static void OpenInstagram(std::string_view accountId);
  static void OpenYoutube(std::string_view accountId);
  static void OpenTwitter(std::string_view accountId, std::string_view accountName);
  // Opens a full address as it stands (a privacy page, a support mail link).
  static bool OpenLink(const std::string& url);

  // `pattern` with "{0}", "{1}" ... replaced by the URL-encoded arguments. A "/" inside an
  // argument is kept, as channel paths need it.
  [[nodiscard]] static std::string BuildLink(std::string_view pattern,
                                             std::initializer_list<std::string_view> arguments);
  // Query escaping: letters, digits and "-_.~" stay, every other byte becomes "%XX".
  [[nodiscard]] static std::string Escape(std::string_view text);
  // Whether the opener accepts the address: http, https or mailto, nothing that could be read
  // as an option, no control characters.
  [[nodiscard]] static bool IsOpenable(std::string_view url);

  // Replaces xdg-open (tests); it receives every address that passed the checks.
  using Opener = std::function<bool(const std::string&)>;
  static void SetOpener(Opener opener) { opener_ = std::move(opener); }

 private:
  static bool OpenPattern(std::string_view what, std::string_view pattern,
                          std::initializer_list<std::string_view> arguments);
  static inline Opener opener_;
};

}  // namespace vok::platform
