// Reading a script. Everything a step needs is checked here (names present, numbers finite and
// in range, state names known), so the player never meets a step it cannot start.
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/controller.h"

namespace vok::app {

namespace {

using Kind = ScriptStep::Kind;

// Views go in and come out, so nothing is copied and the result lives only as long as the text
// behind it. Stripping "\r" makes a file with CRLF line ends parse like one with plain newlines.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  // A blank string has no first character to keep, and substr would throw if it were handed npos.
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits off the first word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  // Returns an empty word once `rest` is used up, which the callers read as an omitted argument.
  // "drag 100 0.5" yields "drag" and leaves "100 0.5", already trimmed, so a caller may also take
  // the remainder whole.
  rest = Trim(rest);
  const auto end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
  return word;
}

std::optional<double> Number(std::string_view word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "3s".
  // It also accepts "inf" and "nan", which isfinite turns away before they reach a coordinate or a
  // time.
  if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 shifted right by 5 is 0x6, so
    // one more. A stray continuation byte such as 0x80 matches no pattern and gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Refuses a sequence cut off by the end of the line, and keeps the loop below from reading
    // past it: a lone 0xC3 has i + extra = 1, which is not below the size of 1.
    if (extra < 0 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += extra + 1;
  }
  return true;
}

bool KnownState(std::string_view name) {
  using State = application::Controller::State;
  // Relies on the states being numbered from 0 without gaps and on COMPLETE being the last; a
  // state added after it would be refused in scripts.
  for (int s = 0; s <= static_cast<int>(State::COMPLETE); ++s)
    if (application::Controller::StateName(static_cast<State>(s)) == name) return true;
  return false;
}

// One step's words after its verb; an empty result is the reason it is malformed.
std::string ParseArguments(ScriptStep& step, std::string_view verb, std::string_view rest) {
  // Shared by drag, wait and until. An empty word takes the fallback, and an empty return means
  // success. Both bounds are allowed, and the message spells out 600, so it must change together
  // with kLongestStepSeconds.
  const auto seconds = [&](std::string_view word, const char* what, double fallback) -> std::string {
    if (word.empty()) {
      step.seconds = fallback;
      return {};
    }
    const auto value = Number(word);
    if (!value || *value < 0 || *value > kLongestStepSeconds)
      return std::string(what) + " takes seconds from 0 to 600, not '" + std::string(word) + "'";
    step.seconds = *value;
    return {};
  };
  if (verb == "tap") {
    const std::string_view first = NextWord(rest);
    if (first.empty()) return "tap needs an element name or a point X Y";
    // The first word alone decides the form: "tap 540 960" is a point, "tap menu.play" a name. An
    // element whose name reads as a number therefore cannot be tapped by name.
    if (const auto x = Number(first)) {
      const auto y = Number(NextWord(rest));
      if (!y) return "tap X Y needs two numbers";
      step.kind = Kind::TAP_POINT;
      step.x = *x;
      step.y = *y;
    } else {
      step.kind = Kind::TAP_NAME;
      step.argument = first;
    }
  } else if (verb == "drag") {
    step.kind = Kind::DRAG;
    const auto dx = Number(NextWord(rest));
    if (!dx) return "drag needs a distance DX in design units";
    step.x = *dx;
    if (auto why = seconds(NextWord(rest), "drag", kDragSeconds); !why.empty()) return why;
    // The range check above lets 0 through, but the player divides the elapsed time by this value
    // to place the finger.
    if (step.seconds <= 0) return "drag takes more than 0 seconds";
    if (const std::string_view word = NextWord(rest); !word.empty()) {
      const auto dy = Number(word);
      if (!dy) return "drag DX SECONDS DY needs DY in design units, not '" + std::string(word) + "'";
      step.y = *dy;
    }
  } else if (verb == "back") {
    step.kind = Kind::BACK;
  } else if (verb == "wait") {
    step.kind = Kind::WAIT;
    const std::string_view word = NextWord(rest);
    // Tested before calling seconds(), which would take a missing word as its fallback and make a
    // bare "wait" a wait of 0.
    if (word.empty()) return "wait needs seconds";
    if (auto why = seconds(word, "wait", 0); !why.empty()) return why;
  } else if (verb == "until") {
    step.kind = Kind::UNTIL;
    step.argument = NextWord(rest);
    if (step.argument.empty()) return "until needs a state (MENU, GAME, ...)";
    // Without this check a misspelled state would only show up at run time, after the whole
    // timeout had passed.
    if (!KnownState(step.argument)) return "until: no state is called '" + step.argument + "'";
    if (auto why = seconds(NextWord(rest), "until", kUntilSeconds); !why.empty()) return why;
  } else if (verb == "expect") {
    step.kind = Kind::EXPECT;
    step.argument = NextWord(rest);
    if (step.argument.empty()) return "expect needs an element name";
    // The text is kept with its inner spaces, and `rest` is then emptied so that the leftover
    // check at the end passes. With no text given, the element being shown is enough.
    step.expected = rest;
    rest = {};
  } else if (verb == "screenshot") {
    step.kind = Kind::SCREENSHOT;
    step.argument = rest;  // a file name may hold spaces
    rest = {};
    if (step.argument.empty()) return "screenshot needs a file";
  } else if (verb == "type") {
    step.kind = Kind::TYPE;
    step.argument = rest;  // typed as written, spaces and all
    rest = {};
    if (step.argument.empty()) return "type needs the text to type";
  } else {
    return "unknown step '" + std::string(verb) +
           "' (steps: tap, drag, back, type, wait, until, expect, screenshot)";
  }
  // Each branch has consumed what it understands, so anything left is a mistake: "back now" is
  // refused with "back: unexpected 'now'".
  if (!rest.empty()) return std::string(verb) + ": unexpected '" + std::string(rest) + "'";
  return {};
}

}  // namespace

// Goes line by line: limits and encoding first, then the comment is cut off, then the verb picks
// how ParseArguments fills the step. The first bad line drops all steps read so far. `error` is
// written without a null check, so the caller must pass a string.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text, std::string* error) {
  std::vector<ScriptStep> steps;
  int number = 0;
  const auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty() || number == 0) {
    ++number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The newline is dropped with its line, so a final newline adds no extra line to the count.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Both checks see the raw line, so a comment counts towards the length and must be valid UTF-8
    // as well.
    if (line.size() > kLongestLine) return fail("longer than 4096 characters");
    if (line.find('\0') != std::string_view::npos || !ValidUtf8(line)) return fail("not text");
    // A '#' starts a comment wherever it stands, even inside an argument: "type a#b" types "a".
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    ScriptStep step;
    // Blank and comment lines have been counted too, so the number matches what an editor shows.
    step.line = number;
    step.text = line;
    std::string_view rest = line;
    const std::string_view verb = NextWord(rest);
    if (auto why = ParseArguments(step, verb, rest); !why.empty()) return fail(why);
    steps.push_back(std::move(step));
  }
  if (steps.empty()) {
    *error = "no steps";
    return std::nullopt;
  }
  return steps;
}

std::optional<std::vector<ScriptStep>> LoadScript(const std::string& path, std::string* error) {
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing; directories are
  // refused here as well.
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = "no such file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the file";
    return std::nullopt;
  }
  std::string text;
  // Asks for one byte more than allowed, so an oversized file is noticed without reading all of
  // it: 1048576 bytes pass, 1048577 do not.
  text.resize(kLargestScript + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read early, which is the normal case; gcount is what
  // really arrived, and the unused tail is cut off.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kLargestScript) {
    *error = "larger than 1 MiB";
    return std::nullopt;
  }
  return ParseScript(text, error);
}

}  // namespace vok::app
