// GlProgram: one linked GLSL program. Sources are written once for both GL ES 3.0 and desktop
// GL 3.3 core; the version line and default precision are put in front here.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  GlProgram& operator=(GlProgram&& other) noexcept;
  ~GlProgram();

  // False, with the driver's compile or link log written to the log, on failure.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles);
  void Use() const { glUseProgram(id_); }
  [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  [[nodiscard]] bool valid() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
};

// "#version 300 es" with default precisions, or "#version 330 core".
[[nodiscard]] std::string GlslPrefix(bool gles);

}  // namespace engine
