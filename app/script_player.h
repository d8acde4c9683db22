// ScriptPlayer: plays the steps of a `--script` file on the running game, through the engine's
// input queue and hit-testing as a finger would, and prints one JSON line as each step ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/output_line.h"
#include "app/script.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/ui_event_system.h"

namespace engine {
class Engine;
}

namespace vok::app {

// Contract:
// - AfterFrame() is called once after every frame. A step starts on the call after the one
//   that ended the step before it, so every step has a frame of its own; events it pushes are
//   applied at the start of the next frame.
// - Times are counted on the unscaled frame clock: they run on while an ad holds the game's
//   time scale at 0, and a headless run steps them as fast as it steps frames.
// - tap NAME waits up to kTapWaitSeconds for the element to be shown and tappable, presses its
//   centre, releases on the next frame and ends on the frame after, when the click has been
//   handled. expect waits as long for the element (and its text).
// - A step that cannot be done ends the script as FAILED, its line carrying "ok":false and a
//   "why"; nothing more is played.
class ScriptPlayer {
 public:
  enum class Status { RUNNING = 0, DONE = 1, FAILED = 2 };
  static constexpr double kTapWaitSeconds = 5;

  // `state` names the controller's state ("MENU"); `write` takes each step line (standard
  // output when unset).
  ScriptPlayer(std::vector<ScriptStep> steps, engine::Engine& engine, std::function<std::string()> state,
               LineSink write = {});

  Status AfterFrame();
  // Runs right after each screenshot is saved (the interface tree of that moment).
  std::function<void()> afterScreenshot;
  // Ends the step under way as failed (the game stopped before the script did).
  void Abort(const std::string& why);
  [[nodiscard]] Status status() const { return status_; }

 private:
  enum class Phase { WAITING = 0, PRESSED = 1, RELEASED = 2 };
  // Each ends the step (Finish or Fail) when it is done.
  void TapName(const ScriptStep& step);
  void TapPoint(engine::Vec2 design);
  void Drag(const ScriptStep& step);
  void Expect(const ScriptStep& step);
  void Until(const ScriptStep& step);
  void Screenshot(const ScriptStep& step);
  // The current step has run `seconds` of unscaled time.
  [[nodiscard]] bool Waited(double seconds) const;
  void Push(engine::PointerEvent::Type type, engine::Vec2 design);
  [[nodiscard]] std::string NotShown(const std::string& name) const;
  void Finish();
  void Fail(const std::string& why);
  void WriteLine(bool ok, const std::string& why);

  std::vector<ScriptStep> steps_;
  engine::Engine& engine_;
  std::function<std::string()> state_;
  LineSink write_;
  engine::UiEventSystem hits_;  // hit tests only
  size_t current_ = 0;
  bool started_ = false;  // the current step has had its first frame
  double startedAt_ = 0;  // unscaled time when the current step started
  Phase phase_ = Phase::WAITING;
  engine::Vec2 pressAt_{0, 0};  // design units
  double pressedAt_ = 0;
  Status status_ = Status::RUNNING;
};

}  // namespace vok::app
