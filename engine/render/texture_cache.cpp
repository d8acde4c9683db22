// Picture loading. Mipmapped and trilinear so a ball skin stays smooth as the ball shrinks in
// the distance; interface pictures use the same path.
#include "engine/render/texture_cache.h"

#include <spdlog/spdlog.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

GLuint Upload(const unsigned char* rgba, int width, int height) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// GL's first row is the bottom one. Flipped here rather than through stb's switch, which is
// global and would turn every other picture the process loads upside down.
void FlipRows(unsigned char* rgba, int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* a = rgba + static_cast<size_t>(y) * stride;
    unsigned char* b = rgba + static_cast<size_t>(height - 1 - y) * stride;
    std::copy_n(a, stride, row.data());
    std::copy_n(b, stride, a);
    std::copy_n(row.data(), stride, b);
  }
}

}  // namespace

TextureCache::TextureCache(std::string contentRoot) : root_(std::move(contentRoot)) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = Upload(white, 1, 1);
}

TextureCache::~TextureCache() {
  for (const auto& [path, id] : loaded_)
    if (id != white_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

std::string TextureCache::Resolve(const std::string& resourcePath) const {
  namespace fs = std::filesystem;
  // Resource paths come from content and remote values: never let one climb out of the root.
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath.front() == '/')
    return {};
  for (const std::string& candidate : {root_ + "/Textures/" + resourcePath + ".png",
                                       root_ + "/" + resourcePath + ".png", root_ + "/" + resourcePath}) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

GLuint TextureCache::Get(const std::string& resourcePath) {
  if (resourcePath.empty()) return white_;
  if (const auto it = loaded_.find(resourcePath); it != loaded_.end()) return it->second;
  GLuint id = white_;
  const std::string file = Resolve(resourcePath);
  if (file.empty()) {
    spdlog::warn("render: no picture for \"{}\" under {}; drawing it plain", resourcePath, root_);
  } else {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      spdlog::warn("render: cannot decode {} ({}); drawing \"{}\" plain", file, stbi_failure_reason(),
                   resourcePath);
    } else {
      FlipRows(pixels, w, h);
      id = Upload(pixels, w, h);
      stbi_image_free(pixels);
    }
  }
  loaded_.emplace(resourcePath, id);
  return id;
}

}  // namespace engine
