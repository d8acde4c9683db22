// Script: the steps of a `--script` file, read and checked before the game starts, so that a
// mistyped step is refused with its line number instead of failing halfway through a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok::app {

struct ScriptStep {
  enum class Kind {
    TAP_NAME = 0,    // tap NAME
    TAP_POINT = 1,   // tap X Y (design units)
    DRAG = 2,        // drag DX [SECONDS [DY]]
    BACK = 3,        // back
    WAIT = 4,        // wait S
    UNTIL = 5,       // until STATE [S]
    EXPECT = 6,      // expect NAME [TEXT]
    SCREENSHOT = 7,  // screenshot FILE
    TYPE = 8,        // type TEXT (the keyboard, into the focused text field)
  };
  Kind kind = Kind::WAIT;
  int line = 0;          // in the file, from 1
  std::string text;      // the step as written, without its comment
  std::string argument;  // NAME, STATE, FILE or the typed TEXT
  std::string expected;  // expect's TEXT: the rest of the line
  double x = 0, y = 0;   // tap's point, drag's DX and DY (up the screen)
  double seconds = 0;    // drag's, wait's and until's time
};

inline constexpr double kDragSeconds = 0.3;
inline constexpr double kUntilSeconds = 30;
// No single step may hold the game longer than this, whatever the file asks.
inline constexpr double kLongestStepSeconds = 600;
inline constexpr size_t kLongestLine = 4096;
inline constexpr size_t kLargestScript = 1 << 20;

// The steps of a script's text; on a malformed line, none, with "line N: why" in `error`.
[[nodiscard]] std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text, std::string* error);
// The same for a file: a missing, unreadable, binary, oversized or empty file is refused too.
[[nodiscard]] std::optional<std::vector<ScriptStep>> LoadScript(const std::string& path, std::string* error);

}  // namespace vok::app
