// Naming an interface object: one name component per object, renamed in place.
#include "engine/ui_name.h"

#include "engine/game_object.h"

namespace engine {

UiName& SetUiName(GameObject& object, std::string name, UiName::Kind kind) {
  UiName* named = object.GetComponent<UiName>();
  if (!named) named = &object.AddComponent<UiName>();
  named->name = std::move(name);
  named->kind = kind;
  return *named;
}

}  // namespace engine
