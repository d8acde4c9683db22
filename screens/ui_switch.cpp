// Switch: the knob, the tint and the two labels move together; a tap animates, a refresh does not.
#include "screens/ui_switch.h"

#include "core/node_accessors.h"
#include "engine/image.h"

namespace vok::application::screens {

namespace {
const engine::Color kOn{0.70f, 0.34f, 0, 1};  // dark enough for its white "ON"
const engine::Color kOff{124 / 255.0f, 124 / 255.0f, 124 / 255.0f, 1};
}  // namespace

void Switch::ChangeState(State newState, bool animation) {
  // The state starts as NONE, so the first change to ENABLE or DISABLE does paint the switch. A
  // change to NONE is stored, but leaves the knob and labels as they are.
  if (newState == state) return;
  state = newState;
  if (state == State::ENABLE)
    OnEnabled(animation);
  else if (state == State::DISABLE)
    OnDisabled(animation);
}

void Switch::ChangeState(bool animation) {
  if (state == State::ENABLE)
    ChangeState(State::DISABLE, animation);
  else if (state == State::DISABLE)
    ChangeState(State::ENABLE, animation);
}

void Switch::OnEnabled(bool animation) {
  Show(true, animation);
}
void Switch::OnDisabled(bool animation) {
  Show(false, animation);
}

void Switch::Show(bool on, bool animation) {
  const float time = animation ? kAnimation : 0;
  if (face) face->color = on ? kOn : kOff;
  if (element) {
    // A slide still running from an earlier tap has to end first, or it would go on moving the
    // knob away from the position set here.
    element->StopTweens(false);
    if (animation)
      element->Sequence({element->Move(time, on ? kOnX : kOffX, 0, 0)});
    else
      Node_Position::Set(*element, {on ? kOnX : kOffX, 0, 0});
  }
  Node* shown = on ? text1 : text2;
  Node* hidden = on ? text2 : text1;
  if (shown) {
    shown->StopTweens(false);
    shown->Create(true);
    // A label faded out earlier may still be transparent, so the unanimated path sets it opaque;
    // the animated one starts at 0 and fades in.
    Node_Color::SetFade(*shown, animation ? 0 : 1);
    if (animation) shown->Sequence({shown->Fade(time, 1)});
  }
  if (hidden) {
    hidden->StopTweens(false);
    // Destroy waits for the end of the fade, so the label stays visible while it dims.
    if (animation)
      hidden->Sequence({hidden->Fade(time, 0), hidden->Finish([hidden] { hidden->Destroy(true); })});
    else
      hidden->Destroy(true);
  }
}

}  // namespace vok::application::screens
