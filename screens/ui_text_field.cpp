// TextField: edits work on whole UTF-8 characters, so an erase never leaves half a letter behind
// and a cut value is still valid text for the mail it goes into.
#include "screens/ui_text_field.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace vok::application::screens {

namespace {

bool Continues(unsigned char c) {
  // In UTF-8 the second and later bytes of a character have the bit form 10xxxxxx; the mask keeps
  // those top two bits.
  return (c & 0xC0) == 0x80;
}

void EraseLastCharacter(std::string& value) {
  while (!value.empty() && Continues(static_cast<unsigned char>(value.back()))) value.pop_back();
  // The loop took the continuation bytes, so this takes the lead byte: for C3 A9, A9 goes first
  // and then C3.
  if (!value.empty()) value.pop_back();
}

// Where the last `count` characters of `value` begin.
std::size_t TailStart(const std::string& value, std::size_t count) {
  std::size_t at = value.size();
  while (at > 0 && count > 0) {
    --at;
    // Only a lead byte counts as a character. A value with fewer than `count` characters ends at
    // 0, its start.
    if (!Continues(static_cast<unsigned char>(value[at]))) --count;
  }
  return at;
}

}  // namespace

std::string TextField::Edited(std::string value, std::string_view typed, int erases, std::size_t maxBytes) {
  // Erases come before the typed text: "ab" with one erase and "c" typed gives "ac".
  for (int i = 0; i < erases; ++i) EraseLastCharacter(value);
  for (const unsigned char c : typed)
    if (c >= 0x20 && c != 0x7f) value += static_cast<char>(c);
  if (value.size() > maxBytes) {
    // `value[cut]` is the first byte to be dropped; if it continues a character, the cut moves
    // back to that character's lead byte. With a limit of 2, the bytes 61 C3 A9 are cut to 61.
    std::size_t cut = maxBytes;
    while (cut > 0 && Continues(static_cast<unsigned char>(value[cut]))) --cut;
    value.resize(cut);
  }
  return value;
}

void TextField::Focus() {
  focused_ = true;
  Refresh();
}

void TextField::Clear() {
  value_.clear();
  focused_ = false;
  Refresh();
}

void TextField::Update() {
  if (!focused_) return;
  const engine::Scene* scene = gameObject().scene();
  const engine::Input* input = scene ? scene->context().input : nullptr;
  if (!input || (input->typedText().empty() && input->erasePresses() == 0)) return;
  std::string edited = Edited(value_, input->typedText(), input->erasePresses(), maxBytes);
  // Input can leave the value as it was, such as an erase on an empty field or typing into a full
  // one; `changed` is not called then.
  if (edited == value_) return;
  value_ = std::move(edited);
  Refresh();
  if (changed) changed(value_);
}

void TextField::OnDisable() {
  focused_ = false;
  Refresh();
}

void TextField::Refresh() {
  if (!text) return;
  if (value_.empty() && !focused_) {
    text->text = placeholder;
    return;
  }
  const std::size_t start = TailStart(value_, shownCharacters);
  text->text = (start > 0 ? "\u2026" : "") + value_.substr(start) + (focused_ ? "|" : "");
}

}  // namespace vok::application::screens
