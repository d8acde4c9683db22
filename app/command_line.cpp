// The `quiffle` command line: every option in --help, checked before anything starts.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <regex>

namespace vok::app {

// Binds each option to a field of the result, lets CLI11 parse and validate them one by one, then
// checks by hand what a single validator does not cover: the window's format, the clock offset's
// range and options that exclude or need each other. The window and clock offset go through locals
// first because they are converted before they are stored. Every path that returns sets exitCode:
// an empty result means stop with that code, 2 for a bad command line, and a filled one means run
// with 0.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode) {
  CommandLine cl;
  CLI::App app{"Quiffle: a ball rolls down a track to the music; drag to steer.", "quiffle"};
  std::string window;
  app.add_flag("--headless", cl.headless,
               "No window and no audio device; fixed 1/60 s frames, as fast as possible");
  app.add_flag("--realtime", cl.realtime, "With --headless: frames paced by the wall clock, as on a device");
  app.add_option("--window", window, "Window size WxH (default 540x960, portrait)");
  app.add_option("--data-dir", cl.dataDir,
                 "Preferences, cache, analytics and logs go here (default: XDG folders)");
  app.add_option("--content", cl.contentDir,
                 "Content root (default: share/quiffle/content beside the executable's folder; from the "
                 "build folder, the source tree's content/)");
  app.add_option("--settings", cl.settingsFile,
                 "Build settings file (JSON), instead of content/Json/settings.json");
  app.add_option("--remote", cl.remote, "Remote parameters: a JSON file, file:// or http(s):// address");
  app.add_option("--seed", cl.seed, "Seed of the game's random source");
  // The field is an optional, so leaving the option out stays distinct from giving 0, which the
  // check accepts.
  app.add_option("--frames", cl.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", cl.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  app.add_flag("--autoplay", cl.autoplay, "A bot plays as a finger would, through the real input");
  app.add_option("--runs", cl.runs, "With --autoplay: stop after N finished runs")
      ->check(CLI::NonNegativeNumber);
  // The accepted words are matched exactly, case included. A new policy has to be added to this
  // list as well as to the help text, or parsing refuses it.
  app.add_option("--bot", cl.bot,
                 "The bot's policy: good (play to win), idle (touch once, never steer) or player (play "
                 "like a person: sees the screen, reacts late, a thumb's speed)")
      ->check(CLI::IsMember({"good", "idle", "player"}));
  app.add_option("--network", cl.network, "Connectivity answer: auto, none, wifi or carrier")
      ->check(CLI::IsMember({"auto", "none", "wifi", "carrier"}));
  app.add_option("--ads", cl.ads, "Script the stand-in ad network: fill, nofill or fail")
      ->check(CLI::IsMember({"fill", "nofill", "fail"}));
  app.add_option("--services", cl.services,
                 "Game services: local (a local player, signed in) or none (sign-in refused)")
      ->check(CLI::IsMember({"local", "none"}));
  app.add_option("--screenshot", cl.screenshot, "With a window: save the last frame as PNG");
  app.add_option("--analyse", cl.analyse, "Print the beat analysis of an audio file as JSON and exit");
  app.add_option("--script", cl.script,
                 "Run the steps of a script file (tap NAME, tap X Y, drag, back, wait, until STATE, expect, "
                 "screenshot) through the real input; a JSON line per step");
  app.add_flag("--ui-tree", cl.uiTree,
               "A JSON line per state change or screen shown or hidden: the shown elements' names, "
               "rectangles and texts");
  double clockOffset = 0;
  app.add_option("--clock-offset", clockOffset,
                 "Move the game's wall clock (cool-downs, gifts, the daily promotion) by S seconds");
  app.add_flag("--verbose", cl.verbose, "Debug lines in the log");

  // Parsing writes through the references bound above, so every option must be registered before
  // this point, and the locals hold their final values only after it.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for help
    // would be reported as an error with code 2.
    exitCode = app.exit(e);  // prints the usage on standard output
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "quiffle: %s\nRun 'quiffle --help' for the options.\n", e.what());
    exitCode = 2;
    return std::nullopt;
  }
  // Without the option the 540 and 960 defaults of the struct stand.
  if (!window.empty()) {
    std::smatch m;
    static const std::regex size(R"((\d{2,5})x(\d{2,5}))");
    // The whole text must match, so 540x960 passes while 5x960 or 540x960px does not. Five digits
    // at most also means the std::stoi calls below cannot overflow. The match holds iterators into
    // the window string, which must stay unchanged until both numbers are read.
    if (!std::regex_match(window, m, size)) {
      std::fprintf(stderr, "quiffle: --window takes WxH, such as 540x960 (got '%s')\n", window.c_str());
      exitCode = 2;
      return std::nullopt;
    }
    cl.windowWidth = std::stoi(m[1]);
    cl.windowHeight = std::stoi(m[2]);
  }
  if (!cl.script.empty() && cl.autoplay) {
    std::fprintf(stderr, "quiffle: --script and --autoplay both drive the input; give one of them\n");
    exitCode = 2;
    return std::nullopt;
  }
  // Stamps are 32-bit seconds: ten years either way keeps them clear of overflow.
  constexpr double kLargestClockOffset = 10 * 365 * 86400.0;
  // Written as a negated "within" test so that NaN, for which every comparison is false, is
  // refused too. The limit works out at 315,360,000 seconds, and the bound itself is allowed.
  if (!(std::abs(clockOffset) <= kLargestClockOffset)) {
    std::fprintf(stderr, "quiffle: --clock-offset takes seconds within ten years either way (got %g)\n",
                 clockOffset);
    exitCode = 2;
    return std::nullopt;
  }
  // Rounds to whole seconds, halves away from zero: 1.5 becomes 2 and -1.5 becomes -2. It comes
  // after the range check because rounding a NaN or a huge value has no defined result.
  cl.clockOffset = std::llround(clockOffset);
  if (cl.realtime && !cl.headless) {
    std::fprintf(stderr,
                 "quiffle: --realtime goes with --headless (a window is always paced by the display)\n");
    exitCode = 2;
    return std::nullopt;
  }
  exitCode = 0;
  return cl;
}

}  // namespace vok::app
