// Interface widgets the screens are assembled from: placed rects, panels, labels, candy buttons
// with press feedback, and a swinging hint. Shared by every screen's builder so that all buttons
// look and react alike.
#pragma once

#include <functional>
#include <string>

#include "core/button.h"
#include "core/text_node.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/text.h"
#include "screens/ui_box.h"

namespace vok::application::screens {

// How a candy button looks and reacts.
struct ButtonLook {
  engine::Color colour;
  float radius = 40;
  float depth = 14;           // the darker copy below the face
  float shadeFactor = 0.72f;  // its brightness
  float pressScale = 0.9f;
  float pressTime = 0.06f;
  float releaseTime = 0.12f;
};

// A new interface object (rect placed by `box`) under `parent`; plain objects stay always shown.
engine::GameObject& AddUiObject(engine::GameObject& parent, std::string name, const UiBox& box);
void Place(engine::GameObject& object, const UiBox& box);

// A picture or a plain (rounded) rectangle that never takes the pointer.
engine::Image& AddImage(engine::GameObject& object, engine::Color colour, float cornerRadius = 0,
                        std::string texture = {});
engine::GameObject& AddPanel(engine::GameObject& parent, std::string name, const UiBox& box,
                             engine::Color colour, float cornerRadius = 0, std::string texture = {});

engine::Text& AddText(engine::GameObject& object, std::string text, float fontSize, engine::Color colour,
                      engine::Text::Align alignment = engine::Text::Align::CENTER);
// A text node (for SetText/SetData) that shows itself; `parameter` is its template.
vok::entities::Text& AddLabel(engine::GameObject& parent, std::string name, const UiBox& box,
                              std::string parameter, float fontSize,
                              engine::Color colour = engine::Color::White());

// A node on a new object; `shown` makes it show itself on first activation.
template <class T = Node>
T& AddNode(engine::GameObject& parent, std::string name, const UiBox& box, bool shown) {
  engine::GameObject& object = AddUiObject(parent, std::move(name), box);
  T& node = object.AddComponent<T>();
  node.autocreate = shown;
  return node;
}

// A shown candy button: a darker copy under a rounded face, squashing while pressed. `onClick`
// runs on a click (press and release on the button). Content goes under the returned face.
struct CandyButton {
  vok::entities::Button* button = nullptr;
  engine::GameObject* face = nullptr;
};
CandyButton AddCandyButton(engine::GameObject& parent, std::string name, const UiBox& box,
                           const ButtonLook& look, std::function<void()> onClick);

[[nodiscard]] engine::Color Shade(engine::Color colour, float factor);
// Repaints a candy button (its face and the darker copy under it) in `look`'s colour: a button
// that takes no taps is painted grey so it does not look as if it would.
void PaintCandyButton(engine::GameObject& button, const ButtonLook& look);

// The refusal every control shows: +10, -20, +20, -10 units along x, 0.1 s each, ease-in sine,
// so it ends where it started.
void ShakeAlongX(Node& node);

}  // namespace vok::application::screens
