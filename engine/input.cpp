// Input queue: events pushed between frames become the next frame's pointer state.
#include "engine/input.h"

namespace engine {

// Pushes only collect input; BeginFrame swaps it into the state that the getters read, so anything
// arriving later waits for the next call.
void Input::PushPointer(PointerEvent::Type type, Vec2 screenPosition) {
  queue_.push_back({type, screenPosition});
}

void Input::PushBack() {
  ++queuedBack_;
}

void Input::PushText(std::string_view utf8) {
  queuedText_ += utf8;
}

void Input::PushErase() {
  ++queuedErases_;
}

void Input::BeginFrame() {
  frameEvents_.clear();
  frameEvents_.swap(queue_);
  wentDown_ = wentUp_ = false;
  for (const PointerEvent& e : frameEvents_) {
    position_ = e.position;
    // A press and release in one batch set both flags and leave held_ false. A repeated DOWN while
    // held only updates the position.
    if (e.type == PointerEvent::Type::DOWN && !held_) {
      held_ = true;
      wentDown_ = true;
    } else if (e.type == PointerEvent::Type::UP && held_) {
      held_ = false;
      wentUp_ = true;
    }
  }
  back_ = queuedBack_ > 0;
  queuedBack_ = 0;
  typed_.clear();
  typed_.swap(queuedText_);
  erases_ = queuedErases_;
  queuedErases_ = 0;
}

}  // namespace engine
