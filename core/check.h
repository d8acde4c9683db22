// Check: a promise the code makes itself, such as a reference set once that never changes. A
// broken promise is a programmer error: it is logged, then a debug build stops at once so it is
// caught where it happens, and a release build carries on so a player keeps their game.
#pragma once

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>

namespace vok {

// Returns `condition`, so a release build can step around what the promise guarded. The place
// is the caller's (std::source_location is missing from some compilers the fuzz build uses).
inline bool Check(bool condition, std::string_view promise, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
  if (condition) return true;
  spdlog::critical("Programmer error at {}:{}: {}", file, line, promise);
#ifndef NDEBUG
  std::abort();
#endif
  return false;
}

}  // namespace vok
