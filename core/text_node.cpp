// Text nodes: template filling. Values are placed from the last index down so that "^1" never
// eats the start of "^12".
#include "core/text_node.h"
#include "engine/text.h"

namespace vok::entities {

void Text::SetValue(std::string_view value) {
  if (auto* text = components.text) text->text = std::string(value);
}

void Text::SetText(std::string_view text) {
  parameter = std::string(text);
  SetValue(parameter);
}

void Text::SetData(const std::vector<std::string>& values) {
  std::string out = parameter;
  for (std::size_t i = values.size(); i >= 1; --i) {
    const std::string marker = "^" + std::to_string(i);
    const std::string& value = values[i - 1];
    for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + value.size()))
      out.replace(at, marker.size(), value);
  }
  SetValue(out);
}

void Text::SetData(std::initializer_list<int> values) {
  std::vector<std::string> texts;
  for (int v : values) texts.push_back(std::to_string(v));
  SetData(texts);
}

}  // namespace vok::entities
