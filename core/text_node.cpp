// Text nodes: template filling. Values are placed from the last index down so that "^1" never
// eats the start of "^12". The filled text is built in a buffer the node keeps, and the text
// component is written only when it changes, so a counter refreshed every frame allocates nothing.
#include "core/text_node.h"

#include <charconv>

#include "engine/text.h"

namespace vok::entities {

namespace {

// "^i" into `buffer`.
std::string_view Marker(std::size_t i, char (&buffer)[24]) {
  buffer[0] = '^';
  const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, i).ptr;
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

// valueAt(i) gives the text of value i (from 1); it is asked for each value once, last first.
template <class ValueAt>
void Fill(std::string& out, std::size_t count, ValueAt valueAt) {
  for (std::size_t i = count; i >= 1; --i) {
    char markerBuffer[24];
    const std::string_view marker = Marker(i, markerBuffer);
    const std::string_view value = valueAt(i);
    for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + value.size()))
      out.replace(at, marker.size(), value);
  }
}

}  // namespace

void Text::SetValue(std::string_view value) {
  if (auto* text = components.text; text && text->text != value) text->text.assign(value);
}

void Text::SetText(std::string_view text) {
  parameter.assign(text);
  SetValue(parameter);
}

void Text::SetData(const std::vector<std::string>& values) {
  filled_.assign(parameter);
  Fill(filled_, values.size(), [&](std::size_t i) -> std::string_view { return values[i - 1]; });
  SetValue(filled_);
}

void Text::SetData(std::initializer_list<int> values) {
  filled_.assign(parameter);
  char digits[16];
  Fill(filled_, values.size(), [&](std::size_t i) {
    const auto end = std::to_chars(digits, digits + sizeof digits, values.begin()[i - 1]).ptr;
    return std::string_view(digits, static_cast<std::size_t>(end - digits));
  });
  SetValue(filled_);
}

}  // namespace vok::entities
