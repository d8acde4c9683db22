/*
 * Walks the folders named in the layer order, takes the include names from their .h and .cpp
 * files, and compares the position of the including file's layer with that of the included one.
 * UpwardIncludes drives this: IncludedPaths parses the text and LayerOf maps both paths to a
 * layer. ReadAllowList produces the same Include values from a text, so a caller can compare the
 * two sets directly.
 */
#include "tests/layers/include_scan.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace layers {

namespace fs = std::filesystem;

std::vector<std::string> IncludedPaths(std::string_view source) {
  static const std::regex line(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  std::vector<std::string> paths;
  std::istringstream in{std::string(source)};
  for (std::string text; std::getline(in, text);) {
    std::smatch match;
    if (std::regex_search(text, match, line)) paths.push_back(match[1]);
  }
  return paths;
}

namespace {

// The layer a path belongs to: the longest entry of the order it starts with ("gameplay/level"
// before "gameplay"), or none.
const std::string* LayerOf(const std::string& path, const std::vector<std::string>& order) {
  const std::string* best = nullptr;
  for (const std::string& layer : order)
    if (path.starts_with(layer + "/") && (!best || layer.size() > best->size())) best = &layer;
  return best;
}

}  // namespace

std::set<Include> UpwardIncludes(const fs::path& root, const std::vector<std::string>& order) {
  std::map<std::string, std::size_t> rank;
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  std::set<std::string> tops;
  // "gameplay/level" and "gameplay" both reduce to "gameplay"; the set keeps that folder from
  // being walked twice.
  for (const std::string& layer : order) tops.insert(layer.substr(0, layer.find('/')));
  std::set<Include> upward;
  for (const std::string& top : tops) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::string* own = LayerOf(file, order);
      if (!own) continue;
      std::ifstream in(entry.path());
      const std::string source{std::istreambuf_iterator<char>(in), {}};
      for (const std::string& target : IncludedPaths(source)) {
        const std::string* layer = LayerOf(target, order);
        // Names outside the order, such as <vector>, have no layer and are ignored. With the order
        // {"gameplay/level", "gameplay"}, a file in gameplay/level that includes "gameplay/b.h"
        // gives 1 > 0 and is reported; equal ranks pass.
        if (layer && rank[*layer] > rank[*own]) upward.insert({file, target});
      }
    }
  }
  return upward;
}

std::set<Include> ReadAllowList(std::string_view text, std::vector<std::string>* unexplained) {
  std::set<Include> allowed;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Include include;
    if (!(words >> include.file) || include.file.starts_with('#')) continue;
    words >> include.target;
    std::string rest;
    std::getline(words, rest);
    const auto reason = rest.find('#');
    // A bare "#" is no reason. The entry still joins the allowed set below, so only `unexplained`,
    // which must not be null, tells the caller.
    if (reason == std::string::npos || rest.find_first_not_of(" #", reason) == std::string::npos)
      unexplained->push_back(line);
    allowed.insert(include);
  }
  return allowed;
}

}  // namespace layers
