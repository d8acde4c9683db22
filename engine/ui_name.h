// UiName: the stable dotted name of an interface element ("menu.play", "store.item.1.2007") or
// of a screen or popup ("menu", "process"), by which scripts, the interface tree and tests find
// it whatever the object is called or wherever it sits in the tree.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {

class GameObject;

class UiName final : public Component {
 public:
  enum class Kind {
    ELEMENT = 0,  // a button, a text, a picture: listed with its rectangle
    PANEL = 1,    // a screen, a popup or an overlay: listed as shown while it is
  };

  std::string name;
  Kind kind = Kind::ELEMENT;
};

// Names `object`; an object named already is renamed (a recycled list entry showing another
// entry takes that entry's name).
UiName& SetUiName(GameObject& object, std::string name, UiName::Kind kind = UiName::Kind::ELEMENT);
inline UiName& SetPanelName(GameObject& object, std::string name) {
  return SetUiName(object, std::move(name), UiName::Kind::PANEL);
}

}  // namespace engine
