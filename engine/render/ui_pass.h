// UiPass: every active canvas, lowest sorting order first, drawn in design units into the
// letterboxed canvas rect: images, fills and text, with canvas-group alpha down the tree.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "engine/letterbox.h"
#include "engine/render/font.h"
#include "engine/render/gl_program.h"
#include "engine/render/ui_batch.h"

namespace engine {

class GameObject;
class TextureCache;

class UiPass {
 public:
  // font may be null (missing file): then text is skipped and everything else drawn.
  UiPass(bool gles, TextureCache& textures, std::unique_ptr<Font> font);
  ~UiPass();
  [[nodiscard]] bool ok() const { return ok_; }

  // canvases: active ones, in any order (sorted here, stable for equal orders).
  void Draw(std::vector<Canvas*>& canvases, const Letterbox& letterbox, int framebufferHeight);
  [[nodiscard]] int drawCalls() const { return drawCalls_; }

 private:
  void Visit(const GameObject& object, float alpha, const UiPlacement& place, float pixelsPerUnit);
  void AddText(const GameObject& object, const Rect& rect, float alpha, const UiPlacement& place,
               float pixelsPerUnit);
  GLuint AtlasTexture(const FontAtlas& atlas);

  TextureCache& textures_;
  std::unique_ptr<Font> font_;
  bool ok_ = false;
  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  UiBatch batch_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<TextLine> lines_;  // Layout's line buffer, kept for its storage
  struct UploadedAtlas {
    GLuint id = 0;
    std::uint64_t generation = 0;
  };
  std::unordered_map<const FontAtlas*, UploadedAtlas> atlasTextures_;
  int drawCalls_ = 0;
};

}  // namespace engine
