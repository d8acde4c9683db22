// DeviceInfo on Linux: the model from the firmware's product name, the system from os-release,
// the language from the locale variables in the order the C library reads them.
#include "platform/device_info.h"

#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace vok::platform {

namespace {

// A file that is missing or cannot be read leaves the line empty, so callers need only test for
// empty. Trailing blanks go too, which makes a name of spaces alone count as none.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string Model() {
  std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "Desktop" : model;
}

// Tries both files in turn and takes the first PRETTY_NAME that is not empty; a missing file
// simply yields no lines. Only when neither has one is the kernel asked.
std::string System() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("PRETTY_NAME=")) continue;
      // 12 is the length of "PRETTY_NAME=". The size test below keeps a lone quote from being cut
      // as if it were a pair.
      std::string name = line.substr(12);
      if (name.size() >= 2 && (name.front() == '"' || name.front() == '\''))
        name = name.substr(1, name.size() - 2);
      if (!name.empty()) return name;
    }
  }
  utsname un{};
  if (uname(&un) == 0) return std::string(un.sysname) + " " + un.release;
  return "Linux";
}

// A variable set to an empty text counts as unset, so LC_ALL="" lets LC_MESSAGES decide.
std::string Locale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return {};
}

}  // namespace

std::string DeviceInfo::LanguageName(std::string_view locale) {
  // Cuts at the first territory, encoding or modifier mark; without one, find_first_of gives npos
  // and the whole text is the code. "C.UTF-8" becomes "C" and so "Unknown", while "nb_NO" becomes
  // "nb", which has no entry and is returned as it is.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  if (code.empty() || code == "C" || code == "POSIX") return "Unknown";
  // The size is written out, so it must grow with each added language or the table does not
  // compile.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNames{{
      {"ar", "Arabic"},  {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},  {"el", "Greek"},
      {"en", "English"}, {"es", "Spanish"},   {"fi", "Finnish"},    {"fr", "French"},  {"he", "Hebrew"},
      {"hi", "Hindi"},   {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},
      {"ko", "Korean"},  {"nl", "Dutch"},     {"no", "Norwegian"},  {"pl", "Polish"},  {"pt", "Portuguese"},
      {"ru", "Russian"}, {"sv", "Swedish"},   {"tr", "Turkish"},    {"zh", "Chinese"},
  }};
  for (const auto& [iso, name] : kNames)
    if (iso == code) return std::string(name);
  return std::string(code);
}

DeviceInfo DeviceInfo::Current() {
  // Filled by position: the order must stay that of the struct's fields, as all four are strings
  // and a swap would still compile.
  return {Model(), System(), LanguageName(Locale()), QUIFFLE_VERSION};
}

}  // namespace vok::platform
