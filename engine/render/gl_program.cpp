// Shader compile and link with the driver's log kept: a broken shader must say why in the log.
#include "engine/render/gl_program.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace engine {

// The prefix must lead the source, since GLSL allows only blanks and comments before #version;
// shader bodies therefore carry no version line of their own. ES fragment shaders have no default
// precision for float or sampler2DShadow and would not compile without these lines.
std::string GlslPrefix(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
                "sampler2DShadow;\n"
              : "#version 330 core\n";
}

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing zero. An empty log still gets one zero byte, so the string
  // built below is empty rather than read from nowhere.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body, bool gles) {
  const std::string source = GlslPrefix(gles) + std::string(body);
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    spdlog::error("render: {} {} shader does not compile: {}", name,
                  stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = other.id_;
    // Ownership moves with the id; left in place, both destructors would delete the same program.
    other.id_ = 0;
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex, gles);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment, gles);
  // Both stages compile before either is checked, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only flagged here; GL frees them along with the program, whether or not
  // it linked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    spdlog::error("render: {} program does not link: {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed rebuild keeps the previous
  // one usable. Uniform locations taken from the old program do not carry over.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace engine
