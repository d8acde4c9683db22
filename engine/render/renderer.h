// Renderer: draws a scene each frame: the 3D game from its camera(s), lit, shadowed and fogged,
// then every active canvas above it, letterboxed into the window; and saves screenshots.
// Needs the window's GL context current for its whole life (make it after Window::Open).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/letterbox.h"
#include "engine/math.h"
#include "engine/render/scene_pass.h"

namespace engine {

class Scene;
struct Time;
class Camera;
class Canvas;
class MeshRenderer;
class TrailRenderer;
class TextureCache;
class UiPass;
class FrameTarget;

class Renderer {
 public:
  // Pictures load from contentRoot/Textures/<path>.png; the font from contentRoot/Fonts/.
  explicit Renderer(std::string contentRoot, int multisamples = 4);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One frame into the drawable (pixels). Cameras draw lowest depth first into the letterboxed
  // canvas rect; the bars outside it take the first camera's background colour. Also advances
  // every trail from its object's position at the game time of `time`.
  void Render(Scene& scene, const Time& time, Vec2 drawableSize);
  // The last frame Render drew, as PNG. False, with a log line, if there is none or on error.
  bool Screenshot(const std::string& pngPath);

  [[nodiscard]] const Letterbox& letterbox() const { return letterbox_; }
  [[nodiscard]] bool gles() const { return gles_; }
  // Draw calls of the last frame (benchmarks watch this to keep instancing honest).
  [[nodiscard]] int drawCalls() const { return drawCalls_; }
  LightSettings& light();

 private:
  void Collect(Scene& scene);

  bool gles_ = true;
  int multisamples_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<ScenePass> scenePass_;
  std::unique_ptr<UiPass> uiPass_;
  std::unique_ptr<FrameTarget> frame_;
  Letterbox letterbox_;
  int drawCalls_ = 0;
  int glErrorsReported_ = 0;
  // Gathered each frame; capacity kept.
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<TrailRenderer*> trails_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
