// Input: the primary pointer (mouse or touch) and the back key. Platform code and test bots push
// events into one queue; the main loop applies it at the start of each frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct PointerEvent {
  enum class Type { DOWN = 0, MOVE = 1, UP = 2 };
  Type type = Type::MOVE;
  Vec2 position{0, 0};  // screen pixels, origin top-left, as SDL reports them
};

class Input {
 public:
  void PushPointer(PointerEvent::Type type, Vec2 screenPosition);
  void PushBack();
  // Typed text (UTF-8, as the keyboard composed it) and presses of the erase key, for a text
  // field that has the focus.
  void PushText(std::string_view utf8);
  void PushErase();

  // Main loop: apply the queued events as this frame's state.
  void BeginFrame();

  [[nodiscard]] bool pointerHeld() const { return held_; }
  [[nodiscard]] bool pointerWentDown() const { return wentDown_; }
  [[nodiscard]] bool pointerWentUp() const { return wentUp_; }
  [[nodiscard]] Vec2 pointerPosition() const { return position_; }
  [[nodiscard]] bool backPressed() const { return back_; }
  [[nodiscard]] const std::string& typedText() const { return typed_; }
  [[nodiscard]] int erasePresses() const { return erases_; }
  // Events of this frame in arrival order (the interface event system walks them).
  [[nodiscard]] const std::vector<PointerEvent>& events() const { return frameEvents_; }

  // Screen size in pixels, set by the window (or the headless default).
  Vec2 screenSize{540, 960};

 private:
  std::vector<PointerEvent> queue_;
  std::vector<PointerEvent> frameEvents_;
  int queuedBack_ = 0;
  std::string queuedText_, typed_;
  int queuedErases_ = 0, erases_ = 0;
  bool held_ = false, wentDown_ = false, wentUp_ = false, back_ = false;
  Vec2 position_{0, 0};
};

}  // namespace engine
