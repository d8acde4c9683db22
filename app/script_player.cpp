// Script steps on the running game. A tap is pressed and released on frames of their own, as a
// finger does, so the buttons' press feedback and click rules run exactly as for a player.
#include "app/script_player.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui_query.h"

namespace vok::app {

namespace {

using Kind = ScriptStep::Kind;

// Where a drag starts: the middle of the screen, on the play area of every state.
constexpr engine::Vec2 kDragStart{engine::RectTransform::kDesignWidth / 2,
                                  engine::RectTransform::kDesignHeight / 2};

std::string JoinNames(const std::vector<std::string>& names) {
  if (names.empty()) return "nothing";
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, engine::Engine& engine,
                           std::function<std::string()> state, LineSink write)
    : steps_(std::move(steps)), engine_(engine), state_(std::move(state)), write_(std::move(write)) {
  // With no steps there is nothing to index, so AfterFrame must return before it reaches
  // steps_[current_].
  if (steps_.empty()) status_ = Status::DONE;
}

bool ScriptPlayer::Waited(double seconds) const {
  // Frame times add up with rounding: a wait of 1 s ends on the 60th frame, not the 61st.
  return engine_.time().unscaledTime - startedAt_ + 1e-9 >= seconds;
}

// Calls the current step's handler once a frame until that handler calls Finish or Fail. Finish
// only moves current_ on and clears started_; the next step is set up by the following call.
ScriptPlayer::Status ScriptPlayer::AfterFrame() {
  if (status_ != Status::RUNNING) return status_;
  const ScriptStep& step = steps_[current_];
  if (!started_) {
    started_ = true;
    startedAt_ = engine_.time().unscaledTime;
    // phase_ is shared by all steps. Left at RELEASED by the tap before, it would make the next
    // tap finish without ever pressing.
    phase_ = Phase::WAITING;
  }
  switch (step.kind) {
    case Kind::TAP_NAME:
      TapName(step);
      break;
    case Kind::TAP_POINT:
      TapPoint({static_cast<float>(step.x), static_cast<float>(step.y)});
      break;
    case Kind::DRAG:
      Drag(step);
      break;
    case Kind::BACK:
      // Pushed on the first call and finished on the second, when the frame between them has
      // applied the input. The step's line then reports the state after the key, not before it.
      if (phase_ == Phase::WAITING) {
        engine_.input().PushBack();
        phase_ = Phase::RELEASED;
      } else {
        Finish();
      }
      break;
    case Kind::TYPE:
      if (phase_ == Phase::WAITING) {
        engine_.input().PushText(step.argument);
        phase_ = Phase::RELEASED;
      } else {
        Finish();
      }
      break;
    case Kind::WAIT:
      // "wait 0" ends on its first call.
      if (Waited(step.seconds)) Finish();
      break;
    case Kind::UNTIL:
      Until(step);
      break;
    case Kind::EXPECT:
      Expect(step);
      break;
    case Kind::SCREENSHOT:
      Screenshot(step);
      break;
  }
  return status_;
}

void ScriptPlayer::Push(engine::PointerEvent::Type type, engine::Vec2 design) {
  // Steps speak design units and the input queue takes window pixels; the letterbox is read anew
  // for each event.
  engine_.input().PushPointer(type, engine_.letterbox().ToPixels(design));
}

void ScriptPlayer::TapPoint(engine::Vec2 design) {
  using Type = engine::PointerEvent::Type;
  switch (phase_) {
    case Phase::WAITING:
      // Remembered so that the release lands where the press did, whatever point later calls pass
      // in.
      pressAt_ = design;
      Push(Type::DOWN, design);
      phase_ = Phase::PRESSED;
      break;
    case Phase::PRESSED:
      Push(Type::UP, pressAt_);
      phase_ = Phase::RELEASED;
      break;
    case Phase::RELEASED:
      Finish();
      break;
  }
}

std::string ScriptPlayer::NotShown(const std::string& name) const {
  return name + " never showed (shown: " + JoinNames(engine::ShownPanels(engine_.scene())) + ")";
}

void ScriptPlayer::TapName(const ScriptStep& step) {
  // Once pressed, the element is not looked up again: the press may have moved or hidden it, and
  // the release still has to follow at the same point.
  if (phase_ != Phase::WAITING) {
    TapPoint(pressAt_);
    return;
  }
  engine::GameObject* element = engine::FindNamed(engine_.scene(), step.argument);
  // A missing element gets a default TapCheck. This relies on that default not being ok(), because
  // `element` is dereferenced just below when it is.
  const engine::TapCheck check =
      element ? engine::CheckTap(engine_.scene(), *element, hits_) : engine::TapCheck{};
  if (check.ok()) {
    TapPoint(engine::DesignRect(*element).Center());
    return;
  }
  // Tried again every frame until the time is up. The tap is tested before the clock, so an
  // element that becomes tappable on the last frame still counts.
  if (!Waited(kTapWaitSeconds)) return;
  if (check.result == engine::TapCheck::Result::HIDDEN)
    Fail(NotShown(step.argument));
  else
    Fail(step.argument + " is shown but " + check.Reason());
}

void ScriptPlayer::Drag(const ScriptStep& step) {
  using Type = engine::PointerEvent::Type;
  switch (phase_) {
    case Phase::WAITING:
      pressAt_ = kDragStart;
      pressedAt_ = engine_.time().unscaledTime;
      Push(Type::DOWN, kDragStart);
      phase_ = Phase::PRESSED;
      break;
    case Phase::PRESSED: {
      // The share of the drag done so far, from 0 to 1. With DX 200 over 0.3 s, 0.15 s after the
      // press gives t = 0.5 and a point 100 units right of the start. The cap keeps a long frame
      // from overshooting the distance.
      const double t = std::min(1.0, (engine_.time().unscaledTime - pressedAt_) / step.seconds);
      const engine::Vec2 at =
          kDragStart + engine::Vec2(static_cast<float>(step.x * t), static_cast<float>(step.y * t));
      Push(Type::MOVE, at);
      // The last move and the release go out together at the same point, so the drag ends at its
      // full distance.
      if (t >= 1) {
        Push(Type::UP, at);
        phase_ = Phase::RELEASED;
      }
      break;
    }
    case Phase::RELEASED:
      Finish();
      break;
  }
}

void ScriptPlayer::Expect(const ScriptStep& step) {
  engine::GameObject* element = engine::FindNamed(engine_.scene(), step.argument);
  const bool shown = element && engine::IsShown(*element);
  const std::string text = shown ? engine::TextOf(*element) : std::string{};
  // A part of the text is enough, and an empty expected text matches whatever the element shows.
  if (shown && text.find(step.expected) != std::string::npos) {
    Finish();
    return;
  }
  if (!Waited(kTapWaitSeconds)) return;
  if (!shown)
    Fail(NotShown(step.argument));
  else
    Fail(step.argument + " shows '" + text + "', not '" + step.expected + "'");
}

void ScriptPlayer::Until(const ScriptStep& step) {
  // Without a state function the state is empty. It then never equals the argument, which the
  // parser requires to be a known name, and the step times out.
  const std::string state = state_ ? state_() : std::string{};
  if (state == step.argument) {
    Finish();
    return;
  }
  // The state is compared first, so "until MENU 0" passes if the game is already there and fails
  // at once if not.
  if (!Waited(step.seconds)) return;
  Fail("the state is still " + state + " after " + fmt::format("{:g}", step.seconds) + " s");
}

void ScriptPlayer::Screenshot(const ScriptStep& step) {
  // Tried once, without waiting: no window or a failed save ends the script.
  if (!engine_.hasWindow())
    Fail("no window to take a screenshot of (headless)");
  else if (!engine_.Screenshot(step.argument))
    Fail("could not save " + step.argument);
  else {
    // Runs before Finish, so anything the callback prints comes out ahead of this step's own line.
    if (afterScreenshot) afterScreenshot();
    Finish();
  }
}

void ScriptPlayer::Finish() {
  // WriteLine reads steps_[current_], so it must run before the index moves. After the last step
  // that index is past the end, and DONE keeps AfterFrame from using it.
  WriteLine(true, {});
  started_ = false;
  if (++current_ == steps_.size()) status_ = Status::DONE;
}

void ScriptPlayer::Fail(const std::string& why) {
  spdlog::error("Script line {}: '{}' failed: {}", steps_[current_].line, steps_[current_].text, why);
  WriteLine(false, why);
  // current_ stays on the failed step, and from here on AfterFrame returns at once.
  status_ = Status::FAILED;
}

void ScriptPlayer::Abort(const std::string& why) {
  // Does nothing after an ending, which keeps a finished script from being reported as failed and
  // keeps Fail from indexing past the last step.
  if (status_ == Status::RUNNING) Fail(why);
}

void ScriptPlayer::WriteLine(bool ok, const std::string& why) {
  const ScriptStep& step = steps_[current_];
  nlohmann::ordered_json line;
  line["event"] = "step";
  line["line"] = step.line;
  line["step"] = step.text;
  line["ok"] = ok;
  if (!ok) line["why"] = why;
  line["state"] = state_ ? state_() : std::string{};
  line["frame"] = engine_.time().frameCount;
  // An indent of -1 keeps the object on one line. The replace handler swaps invalid UTF-8, which
  // `why` may quote from the game, for a replacement character where dump would otherwise throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  WriteOutputLine(write_, text);
}

}  // namespace vok::app
