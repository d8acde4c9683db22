// entities::Text: a node showing text from a template, where "^1", "^2" ... take the values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/node.h"

namespace vok::entities {

class Text : public Node {
 public:
  // Shown on the node's text component; a node without one ignores it.
  void SetValue(std::string_view value);
  void SetText(std::string_view text);
  // Replaces "^i" with the i-th value (i from 1) in `parameter` and shows the result.
  void SetData(const std::vector<std::string>& values);
  void SetData(std::initializer_list<int> values);

  std::string parameter;

 private:
  std::string filled_;  // kept between calls for its storage
};

}  // namespace vok::entities
