// Media on Linux: posix_spawnp runs xdg-open with the address as its one argument, so no
// shell ever reads it; finished openers are reaped at the next call.
#include "platform/media.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <cstdio>
#include <vector>

#include "platform/settings.h"

// Turns a link pattern or a full address into a page opened by another program. The named Open
// methods fetch their pattern from the settings and go through OpenPattern, which fills it with
// BuildLink; OpenLink then checks the result and passes it to the replacement opener if one is
// set, else to SpawnXdgOpen. Started processes are remembered in one static list until they are
// reaped. The environment declared here is handed on to each of them.
extern char** environ;

namespace vok::platform {

namespace {

std::string Encode(std::string_view text, bool keepSlash) {
  std::string out;
  out.reserve(text.size() * 3);
  // The unsigned type keeps bytes above 0x7F positive; a negative char would print as eight hex
  // digits. The UTF-8 bytes C3 A9 become "%C3%A9".
  for (const unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/');
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Openers still running; each call reaps the ones that ended, without waiting.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapChildren() {
  auto& children = Children();
  // With WNOHANG, waitpid returns 0 while the child still runs, its pid once reaped, and -1 on an
  // error. Both nonzero results drop the entry, so a pid that can no longer be waited for does not
  // stay in the list.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SpawnXdgOpen(const std::string& url) {
  ReapChildren();
  std::string program = "xdg-open";
  // The argument list must end with a null pointer. The strings behind it are locals or the
  // caller's, and they outlive the spawn call.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself instead of setting errno. Zero means only that
  // the process was started; how it ends is not looked at.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    spdlog::warn("Media: cannot start xdg-open ({}); the page is not opened", rc);
    return false;
  }
  Children().push_back(pid);
  return true;
}

}  // namespace

std::string Media::BuildLink(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string out(pattern);
  int index = 0;
  for (std::string_view argument : arguments) {
    // Markers are numbered by argument position, so "{0}/{1}" with "a b" and "c" gives "a%20b/c".
    // Braces in an argument are encoded, so inserted text can never form a marker for a later
    // argument.
    const std::string marker = "{" + std::to_string(index++) + "}";
    const std::string encoded = Encode(argument, true);
    for (std::size_t at = out.find(marker); at != std::string::npos;
         at = out.find(marker, at + encoded.size()))
      out.replace(at, marker.size(), encoded);
  }
  return out;
}

std::string Media::Escape(std::string_view text) {
  return Encode(text, false);
}

bool Media::IsOpenable(std::string_view url) {
  // Reading bytes as unsigned lets UTF-8 bytes above 0x7F pass, where a signed char would count as
  // below 0x20.
  for (const unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  // The comparison is case-sensitive, so the scheme has to be written in lower case.
  return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
}

bool Media::OpenLink(const std::string& url) {
  if (!IsOpenable(url)) {
    spdlog::warn("Media: refusing to open '{}': only http, https and mailto addresses are opened",
                 url.substr(0, 80));
    return false;
  }
  spdlog::info("Media: opening {}", url.substr(0, 300));
  return opener_ ? opener_(url) : SpawnXdgOpen(url);
}

bool Media::OpenPattern(std::string_view what, std::string_view pattern,
                        std::initializer_list<std::string_view> arguments) {
  if (pattern.empty()) {
    spdlog::warn("Media: the build has no {} link; nothing opened", what);
    return false;
  }
  return OpenLink(BuildLink(pattern, arguments));
}

void Media::OpenStore(std::string_view applicationId, std::string_view package) {
  // Here the package is {0} and the application id {1}; OpenApplication passes them the other way
  // round, so the two patterns number their markers differently.
  OpenPattern("store", Settings::GetLinks().store, {package, applicationId});
}
void Media::OpenApplication(std::string_view applicationId, std::string_view package) {
  OpenPattern("application", Settings::GetLinks().application, {applicationId, package});
}
void Media::OpenFacebook(std::string_view accountId) {
  OpenPattern("facebook", Settings::GetLinks().facebook, {accountId});
}
void Media::OpenInstagram(std::string_view accountId) {
  OpenPattern("instagram", Settings::GetLinks().instagram, {accountId});
}
void Media::OpenYoutube(std::string_view accountId) {
  OpenPattern("youtube", Settings::GetLinks().youtube, {accountId});
}
void Media::OpenTwitter(std::string_view accountId, std::string_view accountName) {
  OpenPattern("twitter", Settings::GetLinks().twitter, {accountId, accountName});
}

}  // namespace vok::platform
