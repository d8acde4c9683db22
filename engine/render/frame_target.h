// FrameTarget: the offscreen frame the renderer draws into (multisampled where the driver
// allows), resolved into a plain colour buffer that is shown and that screenshots read, so a
// screenshot is always the last finished frame whatever the swap did to the window's buffer.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)allocates on size change. False if no framebuffer could be made at all.
  bool Prepare(int width, int height, int samples);
  [[nodiscard]] GLuint drawFramebuffer() const { return msaa_ ? msaa_ : resolve_; }
  // Resolves the samples and copies the frame to the window's framebuffer.
  void Present();
  // PNG of the resolved frame, top row first. False, with a log line, on failure.
  bool SavePng(const std::string& path) const;
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  void Release();
  int width_ = 0, height_ = 0, samples_ = -1;
  GLuint msaa_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolve_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
  bool hasFrame_ = false;
};

}  // namespace engine
