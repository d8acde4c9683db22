// Frame order: gather what is active, clear the whole window to the sky so letterbox bars blend
// in, draw the 3D view into the canvas rect, the interface over it, then show the frame.
#include "engine/render/renderer.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/render/frame_target.h"
#include "engine/render/insertion_sort.h"
#include "engine/render/texture_cache.h"
#include "engine/render/trail_builder.h"
#include "engine/render/ui_pass.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/trail_renderer.h"

namespace engine {

namespace {

// Walks depth first, parents before children, and an inactive object hides its whole subtree. The
// enabled flag is checked for meshes only. The lists hold borrowed pointers, valid while the scene
// keeps those components.
void Gather(const GameObject& object, std::vector<Camera*>& cameras, std::vector<MeshRenderer*>& meshes,
            std::vector<TrailRenderer*>& trails, std::vector<Canvas*>& canvases) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components()) {
    Component* component = c.get();
    if (auto* m = dynamic_cast<MeshRenderer*>(component)) {
      if (m->enabled) meshes.push_back(m);
    } else if (auto* t = dynamic_cast<TrailRenderer*>(component)) {
      trails.push_back(t);
    } else if (auto* cam = dynamic_cast<Camera*>(component)) {
      cameras.push_back(cam);
    } else if (auto* canvas = dynamic_cast<Canvas*>(component)) {
      canvases.push_back(canvas);
    }
  }
  for (const auto& child : object.children()) Gather(*child, cameras, meshes, trails, canvases);
}

}  // namespace

// The GL strings are read straight away, so a context must already be current. The sample count is
// settled here and handed to the frame target at each Render.
Renderer::Renderer(std::string contentRoot, int multisamples) : multisamples_(multisamples) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  gles_ = version && std::strstr(version, "OpenGL ES") != nullptr;
  // A software rasteriser spends most of a frame on the extra samples (36 against 100 frames a
  // second here), so it draws without them unless QUIFFLE_MSAA asks; GPUs keep the clean edges.
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software =
      rendererName && (std::strstr(rendererName, "llvmpipe") || std::strstr(rendererName, "softpipe") ||
                       std::strstr(rendererName, "swrast"));
  // The variable overrides both the constructor's count and the software check. Text that is not a
  // number counts as 0, which turns multisampling off, and 16 becomes 8.
  if (const char* samples = std::getenv("QUIFFLE_MSAA")) {
    multisamples_ = std::clamp(std::atoi(samples), 0, 8);
  } else if (software && multisamples_ > 0) {
    spdlog::info("render: software renderer ({}); drawing without multisampling (QUIFFLE_MSAA=4 to force)",
                 rendererName);
    multisamples_ = 0;
  }
  // Both passes are given this cache, so it is made first. Its member is also declared before
  // theirs, so it is destroyed after them.
  textures_ = std::make_unique<TextureCache>(contentRoot);
  scenePass_ = std::make_unique<ScenePass>(gles_, *textures_);
  uiPass_ =
      std::make_unique<UiPass>(gles_, *textures_, Font::Load(contentRoot + std::string(kBundledFontFile)));
  frame_ = std::make_unique<FrameTarget>();
  if (!scenePass_->ok() || !uiPass_->ok())
    spdlog::error("render: shaders failed; parts of the picture will be missing");
}

// Defined here because unique_ptr needs the complete pass and cache types to delete them, and the
// header only declares some of them.
Renderer::~Renderer() = default;

LightSettings& Renderer::light() {
  return scenePass_->light;
}

// Clearing keeps the vectors' capacity, so a steady scene stops allocating. Cameras of equal depth
// stay in scene order.
void Renderer::Collect(Scene& scene) {
  cameras_.clear();
  meshes_.clear();
  trails_.clear();
  canvases_.clear();
  for (const auto& root : scene.roots()) Gather(*root, cameras_, meshes_, trails_, canvases_);
  StableInsertionSort(cameras_.begin(), cameras_.end(),
                      [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Renderer::Render(Scene& scene, const Time& time, Vec2 drawableSize) {
  const int width = std::max(1, static_cast<int>(drawableSize.x));
  const int height = std::max(1, static_cast<int>(drawableSize.y));
  // A skipped frame returns before anything changes: the letterbox, the trails and the draw call
  // count stay as they were.
  if (!frame_->Prepare(width, height, multisamples_)) return;
  letterbox_ = Letterbox::Fit({static_cast<float>(width), static_cast<float>(height)});
  Collect(scene);
  // Trails advance here, once per frame, rather than in the camera loop, where a second camera
  // would advance them twice.
  for (TrailRenderer* t : trails_) UpdateTrailPoints(*t, t->transform().position(), time.time);

  glBindFramebuffer(GL_FRAMEBUFFER, frame_->drawFramebuffer());
  glViewport(0, 0, width, height);
  // glClear obeys both the scissor box and the depth mask, so a leftover setting of either would
  // leave part of the old frame behind.
  glDisable(GL_SCISSOR_TEST);
  const Color sky = cameras_.empty() ? Color::Black() : cameras_.front()->backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Vec2 canvas = letterbox_.design * letterbox_.scale;
  Viewport view;
  view.x = static_cast<int>(std::lround(letterbox_.offset.x));
  // The letterbox measures from the top and GL from the bottom. With height 1000, offset 100 and a
  // canvas 700 tall, the view starts at 1000 - 100 - 700 = 200.
  view.y = static_cast<int>(std::lround(static_cast<float>(height) - letterbox_.offset.y - canvas.y));
  view.width = std::max(1, static_cast<int>(std::lround(canvas.x)));
  view.height = std::max(1, static_cast<int>(std::lround(canvas.y)));
  drawCalls_ = 0;
  for (size_t i = 0; i < cameras_.size(); ++i) {
    const Camera& camera = *cameras_[i];
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->drawFramebuffer());
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear, so the scissor box keeps a later camera's depth clear
    // inside the canvas.
    glScissor(view.x, view.y, view.width, view.height);
    // Later cameras draw over the earlier picture; each keeps its own depth.
    if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    scenePass_->Draw(camera, meshes_, trails_, view, frame_->drawFramebuffer(), time.time);
    // The pass restarts its own count at each Draw, so the frame's total is summed here.
    drawCalls_ += scenePass_->drawCalls();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame_->drawFramebuffer());
  uiPass_->Draw(canvases_, letterbox_, height);
  drawCalls_ += uiPass_->drawCalls();
  frame_->Present();
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    // A few lines say what went wrong; a broken driver must not flood the log every frame.
    if (glErrorsReported_++ < 5) spdlog::warn("render: GL error 0x{:x} during the frame", error);
  }
}

bool Renderer::Screenshot(const std::string& pngPath) {
  return frame_->SavePng(pngPath);
}

}  // namespace engine
