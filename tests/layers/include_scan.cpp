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

std::set<Include> UpwardIncludes(const fs::path& root, const std::vector<std::string>& order) {
  std::map<std::string, std::size_t> rank;
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  std::set<Include> upward;
  for (const std::string& layer : order) {
    if (!fs::is_directory(root / layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream in(entry.path());
      const std::string source{std::istreambuf_iterator<char>(in), {}};
      for (const std::string& target : IncludedPaths(source)) {
        const auto found = rank.find(target.substr(0, target.find('/')));
        if (target.find('/') != std::string::npos && found != rank.end() && found->second > rank[layer])
          upward.insert({fs::relative(entry.path(), root).generic_string(), target});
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
    if (reason == std::string::npos || rest.find_first_not_of(" #", reason) == std::string::npos)
      unexplained->push_back(line);
    allowed.insert(include);
  }
  return allowed;
}

}  // namespace layers
