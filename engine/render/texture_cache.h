// TextureCache: GL textures of pictures by resource path ("Balls/2005"), loaded once through
// stb_image from the content root and kept for the renderer's life. A missing or broken
// picture logs once and draws as plain white, so the colour of its material still shows.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/math.h"

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(std::string contentRoot);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Looks in Textures/<path>.png, then <path>.png, then <path> under the content root.
  GLuint Get(const std::string& resourcePath);
  [[nodiscard]] GLuint white() const { return white_; }
  // The file a resource path resolves to, or empty.
  [[nodiscard]] std::string Resolve(const std::string& resourcePath) const;

 private:
  std::string root_;
  GLuint white_ = 0;
  std::unordered_map<std::string, GLuint> loaded_;  // failures map to white_
};

}  // namespace engine
