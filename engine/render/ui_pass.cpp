// Interface drawing. The tree is walked in sibling order so later siblings draw on top, the
// same order the event system hits them in; a faded-out subtree costs nothing.
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/render/insertion_sort.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture_cache.h"
#include "engine/text.h"

namespace engine {

// The vertex array records the layout together with the buffer bound at the time, so the buffer
// must be bound before the attributes are set. Draw can then bind vao_ alone, and resizing the
// buffer's storage later does not disturb the layout. A failed build leaves ok_ false, which turns
// Draw into a no-op.
UiPass::UiPass(bool gles, TextureCache& textures, std::unique_ptr<Font> font)
    : textures_(textures), font_(std::move(font)) {
  ok_ = program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, gles);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto attribute = [](GLuint loc, GLint size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 2, offsetof(UiVertex, local));
  attribute(4, 4, offsetof(UiVertex, shape));
  attribute(5, 1, offsetof(UiVertex, kind));
  glBindVertexArray(0);
}

// Needs the GL context to be current, like the constructor.
UiPass::~UiPass() {
  for (const auto& [atlas, texture] : atlasTextures_) glDeleteTextures(1, &texture.id);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Entries are keyed by the atlas's address, so an atlas has to stay in place while its texture is
// in use. A changed generation uploads the pixels again into the same texture name.
GLuint UiPass::AtlasTexture(const FontAtlas& atlas) {
  auto& t = atlasTextures_[&atlas];
  if (t.id && t.generation == atlas.generation) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows are one byte per pixel. At GL's default alignment of 4, an atlas 510 wide would be read
  // as rows of 512 bytes and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<std::uint8_t>& pixels = font_->PixelsOf(atlas);
  // Recorded before the size check, so an atlas without usable pixels is not asked for again until
  // its generation changes.
  t.generation = atlas.generation;
  if (pixels.size() != static_cast<size_t>(atlas.width) * atlas.height) return t.id;  // logged by the font
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.data());
  // No mipmaps are made here, and GL's default minifying filter would need them for the texture to
  // be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture is the only copy needed; a big bucket's atlas is megabytes.
  font_->ReleasePixels(atlas);
  return t.id;
}

void UiPass::AddText(const GameObject& object, const Rect& rect, float alpha, const UiPlacement& place,
                     float pixelsPerUnit) {
  const Text* text = object.GetComponent<Text>();
  if (!text || !text->enabled || text->text.empty() || !font_) return;
  // Press feedback scales a button: the text follows it.
  const float scale = std::abs(object.transform().lossyScale().y);
  const float size = text->fontSize * scale;
  if (size <= 0) return;
  // The atlas is picked by size in pixels, while the layout stays in design units: size 24 at 2
  // pixels per unit asks for 48, which keeps letters sharp on large screens.
  const FontAtlas& atlas = font_->AtlasFor(size * pixelsPerUnit);
  glyphs_.clear();
  Font::Layout(atlas, text->text, size, rect, text->alignment, glyphs_, lines_);
  if (glyphs_.empty()) return;
  // Fetched after the layout, so text that yields no glyphs returns without uploading an atlas.
  const GLuint texture = AtlasTexture(atlas);
  // The test below weighs brightness: white scores 1.0 and gets a shadow, mid grey scores 0.5 and
  // does not. The shadow falls 6% of the size, 3 units for size 50.
  const Color& c = text->color;
  // Light letters get a soft drop shadow so they read over bright skies and panels alike.
  if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f)
    batch_.AddGlyphs(glyphs_, {0, 0, 0, 0.28f * c.a}, alpha, texture, place, {0, -size * 0.06f});
  // Added after the shadow so the letters blend over it; sharing the atlas texture keeps both in
  // one draw.
  batch_.AddGlyphs(glyphs_, c, alpha, texture, place);
}

// Walks depth first, drawing an object before its children. Alpha multiplies on the way down, so a
// group at 0.5 inside another at 0.5 shows at 0.25. An object without a rect draws nothing itself
// but still hands alpha and placement to its children.
void UiPass::Visit(const GameObject& object, float alpha, const UiPlacement& parentPlace,
                   float pixelsPerUnit) {
  if (!object.activeSelf()) return;
  if (const auto* group = object.GetComponent<CanvasGroup>()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.001f) return;
  UiPlacement place = parentPlace;
  if (const RectTransform* rt = object.rect()) {
    const Rect rect = rt->WorldRect();
    const Quat& q = object.transform().localRotation;
    // Recovers the angle from a quaternion about z, which holds sin and cos of half of it: z = w =
    // 0.707 gives a quarter turn.
    const float angle = 2 * std::atan2(q.z, q.w);  // interface objects turn about z only
    if (std::abs(angle) > 1e-5f) {
      // The pivot is a fraction of the rect: x 100, width 200 and pivot 0.5 give 200. It is taken
      // before the parents' rotation, so the own turn must be applied first and parentPlace after
      // it.
      const Vec2 pivot{rect.x + rt->pivot.x * rect.width, rect.y + rt->pivot.y * rect.height};
      place = parentPlace.Then(UiPlacement::RotationAbout(pivot, angle));
    }
    if (const Image* image = object.GetComponent<Image>(); image && image->enabled)
      batch_.AddImage(rect, *image, alpha,
                      image->texture.empty() ? textures_.white() : textures_.Get(image->texture), place);
    AddText(object, rect, alpha, place, pixelsPerUnit);
  }
  for (const auto& child : object.children())
    // A nested canvas is drawn on its own, at its own sorting order.
    if (!child->GetComponent<Canvas>()) Visit(*child, alpha, place, pixelsPerUnit);
}

// Sorts the caller's vector in place, lowest sortingOrder first and so underneath, gathers all
// canvases into one batch, then uploads and draws it. With no vertices it returns before touching
// GL state.
void UiPass::Draw(std::vector<Canvas*>& canvases, const Letterbox& letterbox, int framebufferHeight) {
  drawCalls_ = 0;
  if (!ok_) return;
  StableInsertionSort(canvases.begin(), canvases.end(),
                      [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  batch_.Clear();
  for (const Canvas* canvas : canvases) Visit(canvas->gameObject(), 1, UiPlacement{}, letterbox.scale);
  if (batch_.vertices().empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = batch_.vertices().size() * sizeof(UiVertex);
  if (bytes > capacity_) {
    // Growing at least twofold makes reallocations rare: a 1000-byte buffer asked for 1100 becomes
    // 2000, asked for 5000 becomes 5000.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.vertices().data());

  // The letterbox offset counts from the top and GL from the bottom: height 1080, offset 100 and
  // content height 900 put the viewport at y = 80.
  const Vec2 size = letterbox.design * letterbox.scale;
  glViewport(
      static_cast<GLint>(std::lround(letterbox.offset.x)),
      static_cast<GLint>(std::lround(static_cast<float>(framebufferHeight) - letterbox.offset.y - size.y)),
      static_cast<GLsizei>(std::lround(size.x)), static_cast<GLsizei>(std::lround(size.y)));
  // Without depth testing the order of submission alone decides what lies on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of ONE so that an opaque target stays opaque: 0.5 over 1 gives 0.5
  // + 0.5 = 1, where SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  const Mat4 projection = glm::ortho(0.0f, letterbox.design.x, 0.0f, letterbox.design.y, -1.0f, 1.0f);
  glUniformMatrix4fv(program_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1f(program_.Uniform("uPixelsPerUnit"), letterbox.scale);
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (const UiBatch::Draw& d : batch_.draws()) {
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  // Restored because glClear skips the depth buffer while its mask is off. Depth test, culling and
  // blending stay as set above, so whatever draws next must set its own.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
