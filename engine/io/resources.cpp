// Resources: resource paths to files under the content root. The extension list lets content
// carry ordinary file names while the game asks for them the way its catalogues name them.
#include "engine/io/resources.h"

#include <spdlog/spdlog.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// Turns a resource path into a file by appending each suffix in this table to the root and path
// and taking the first regular file found. FilePath does that search silently and Exists only
// tests its result, while LoadText and LoadBytes go through FileToLoad, which logs why nothing was
// found, and then through ReadWhole. Nothing is cached, so a file added while the game runs is
// found by the next call, and root_ is the only state.
constexpr std::array<std::string_view, 6> kExtensions = {"", ".json", ".txt", ".png", ".mp3", ".wav"};

// The error_code overload returns false on a failed lookup instead of throwing. A directory fails
// too, so a folder "Levels" does not hide "Levels.json".
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// An empty file gives an empty container, not nullopt.
template <class Container>
std::optional<Container> ReadWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

}  // namespace

// FilePath adds its own slash, so "content//" is cut to "content"; a lone "/" stays.
Resources::Resources(std::string contentRoot) : root_(std::move(contentRoot)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The loop uses <= so that a trailing slash is caught: "a/" leaves start at 2, the size, and the
  // empty last part is refused.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::FilePath(std::string_view resourcePath) const {
  if (!IsSafePath(resourcePath)) return {};
  const std::string base = root_ + "/" + std::string(resourcePath);
  for (std::string_view extension : kExtensions) {
    std::string candidate = base + std::string(extension);
    if (IsRegularFile(candidate)) return candidate;
  }
  return {};
}

bool Resources::Exists(std::string_view resourcePath) const {
  return !FilePath(resourcePath).empty();
}

// The file behind a resource that is about to be read, or "" after logging why there is none.
std::string Resources::FileToLoad(std::string_view resourcePath) const {
  // Tested here as well as in FilePath, whose "" alone cannot tell a refused path from a missing
  // file.
  if (!IsSafePath(resourcePath)) {
    spdlog::warn("resources: refused path '{}' (must stay inside the content root); treated as missing",
                 resourcePath);
    return {};
  }
  std::string file = FilePath(resourcePath);
  if (file.empty()) spdlog::warn("resources: no file for '{}' under {}", resourcePath, root_);
  return file;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
  const std::string file = FileToLoad(resourcePath);
  if (file.empty()) return std::nullopt;
  std::optional<std::string> text = ReadWhole<std::string>(file);
  if (!text) spdlog::warn("resources: cannot read {}", file);
  return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view resourcePath) const {
  const std::string file = FileToLoad(resourcePath);
  if (file.empty()) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes = ReadWhole<std::vector<std::uint8_t>>(file);
  if (!bytes) spdlog::warn("resources: cannot read {}", file);
  return bytes;
}

}  // namespace engine
