// Switch: an animated on/off switch: a knob that slides to the right and a warm colour when on,
// to the left and grey when off, with an "ON" or "OFF" label.
#pragma once

#include "core/node.h"

namespace engine {
class Image;
}

namespace vok::application::screens {

class Switch : public Node {
 public:
  enum class State { NONE = 0, ENABLE = 1, DISABLE = 2 };
  static constexpr float kOnX = 40;
  static constexpr float kOffX = -45;
  static constexpr float kAnimation = 0.1f;

  Node* element = nullptr;        // the knob
  Node* text1 = nullptr;          // "ON"
  Node* text2 = nullptr;          // "OFF"
  engine::Image* face = nullptr;  // tinted by the state
  State state = State::NONE;

  virtual void OnEnabled(bool animation);
  virtual void OnDisabled(bool animation);
  // Nothing when unchanged.
  virtual void ChangeState(State newState, bool animation);
  // ENABLE becomes DISABLE and the reverse; NONE stays.
  virtual void ChangeState(bool animation);

 private:
  void Show(bool on, bool animation);
};

}  // namespace vok::application::screens
