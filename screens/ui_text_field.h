// TextField: a line the player types into. A tap on it takes the focus (a caret shows), typed
// text and the erase key change it; it lets go of the focus when it is hidden.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace engine {
class Text;
}

namespace vok::application::screens {

// Contract:
// - Only a focused, shown field reads the keyboard; control characters are dropped, and the value
//   never grows past `maxBytes` (cut at a whole character).
// - `changed` runs with the whole value after every change.
// - The text shows the placeholder while the value is empty and unfocused, else the value's last
//   `shownCharacters` characters and, while focused, a caret.
class TextField : public engine::Behaviour {
 public:
  engine::Text* text = nullptr;
  std::string placeholder;
  std::size_t maxBytes = 500;
  std::size_t shownCharacters = 26;
  std::function<void(const std::string&)> changed;

  void Focus();
  void Clear();
  [[nodiscard]] bool focused() const { return focused_; }
  [[nodiscard]] const std::string& value() const { return value_; }

  void Update() override;
  void OnDisable() override;

  // `typed` added to `value` (control characters dropped, cut to `maxBytes` on a character's
  // start), after `erases` characters were taken off its end.
  [[nodiscard]] static std::string Edited(std::string value, std::string_view typed, int erases,
                                          std::size_t maxBytes);

 private:
  void Refresh();
  std::string value_;
  bool focused_ = false;
};

}  // namespace vok::application::screens
