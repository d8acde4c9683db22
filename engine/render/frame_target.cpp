// Offscreen frame. Blocks' edges are long diagonals on screen; four samples make them clean
// for the price of one resolve blit.
#include "engine/render/frame_target.h"

#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Keeps an offscreen frame in up to two framebuffers: a multisampled one for drawing and a plain
// one that receives the resolved image. Prepare must succeed before drawing, Present then resolves
// and shows the frame, and SavePng reads the plain buffer afterwards. Without multisampling the
// plain buffer is drawn into directly. These calls change GL's framebuffer bindings and need the
// context current, as does destruction.
GLuint Renderbuffer(GLenum format, int width, int height, int samples) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return id;
}

GLuint Framebuffer(GLuint color, GLuint depth) {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return id;
}

}  // namespace

FrameTarget::~FrameTarget() {
  Release();
}

void FrameTarget::Release() {
  const GLuint framebuffers[] = {msaa_, resolve_};
  const GLuint renderbuffers[] = {msaaColor_, msaaDepth_, resolveColor_, resolveDepth_};
  for (const GLuint f : framebuffers)
    if (f) glDeleteFramebuffers(1, &f);
  for (const GLuint r : renderbuffers)
    if (r) glDeleteRenderbuffers(1, &r);
  // Zeroed names make a second call harmless, and clearing hasFrame_ stops SavePng from reading a
  // new buffer nobody has drawn to.
  msaa_ = msaaColor_ = msaaDepth_ = resolve_ = resolveColor_ = resolveDepth_ = 0;
  hasFrame_ = false;
}

bool FrameTarget::Prepare(int width, int height, int samples) {
  // A window of size zero still gets a valid 1x1 buffer.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Compares the samples asked for, not those granted: asking for 8 where the driver allows 4
  // would otherwise rebuild on each call. A zero resolve_ after a failure makes the next call try
  // again.
  if (width == width_ && height == height_ && samples == samples_ && resolve_) return true;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int use = std::min(samples, static_cast<int>(maxSamples));
  if (use > 1) {
    msaaColor_ = Renderbuffer(GL_RGBA8, width, height, use);
    msaaDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, use);
    msaa_ = Framebuffer(msaaColor_, msaaDepth_);
    // Falling back leaves msaa_ at 0, which the code below and drawFramebuffer() take as the sign
    // to draw into resolve_.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      spdlog::warn("render: {}x multisampling unavailable; edges will be drawn without it", use);
      glDeleteFramebuffers(1, &msaa_);
      glDeleteRenderbuffers(1, &msaaColor_);
      glDeleteRenderbuffers(1, &msaaDepth_);
      msaa_ = msaaColor_ = msaaDepth_ = 0;
    }
  }
  // Drawn into only without samples; behind them it is a colour buffer and needs no depth.
  resolveColor_ = Renderbuffer(GL_RGBA8, width, height, 0);
  if (!msaa_) resolveDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, 0);
  // With multisampling resolveDepth_ is 0 here, which attaches no depth buffer.
  resolve_ = Framebuffer(resolveColor_, resolveDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::error("render: cannot make a {}x{} frame buffer; drawing nothing", width, height);
    Release();
    return false;
  }
  return true;
}

void FrameTarget::Present() {
  if (!resolve_) return;
  if (msaa_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_);
    // Source and destination rectangles match because a multisample resolve cannot scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Reads the resolved buffer in both cases; framebuffer 0 is the window's own.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  hasFrame_ = true;
}

bool FrameTarget::SavePng(const std::string& path) const {
  if (!hasFrame_) {
    spdlog::warn("render: no frame drawn yet; screenshot {} not written", path);
    return false;
  }
  // Widened before multiplying so a large frame cannot overflow int.
  std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window shows no alpha
  // GL's first row is the bottom one; the PNG's is the top one.
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::vector<unsigned char> flipped(pixels.size());
  // With three rows, output row 0 comes from GL row 2 and row 2 from GL row 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride,
                flipped.data() + y * stride);
  if (!stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(stride))) {
    spdlog::error("render: cannot write screenshot {}", path);
    return false;
  }
  return true;
}

}  // namespace engine
