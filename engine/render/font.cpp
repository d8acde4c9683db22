// Font baking and text layout. Atlases are baked lazily per size bucket: most screens use two or
// three sizes, and baking near the drawn size beats scaling one big atlas (thin strokes blur).
// FreeType reads the font: it checks every table it uses, so a damaged font file is refused
// instead of read out of bounds.
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace engine {

// Turns a font held in memory into glyph atlases and strings into quads. Loading checks the face
// and records which wanted codepoints it has; the first request for a size bucket renders those
// glyphs, packs them and stores their metrics and texture coordinates. Layout then works from an
// atlas alone: it breaks the text in atlas pixels and scales the result to design units. Bakes
// share one FreeType face and change its current size, so two must not run at once on the same
// font. The face goes before the library that made it, and both go before the font bytes they
// read.
struct Font::Info {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Info() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// Must stay in ascending order, because BucketFor takes the first entry that is large enough.
constexpr std::array<int, 12> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 192};
constexpr int kMaxAtlasSide = 4096;

std::vector<char32_t> WantedCodepoints() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  // Codes 127 to 159 are left out: they are control characters with nothing to draw.
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  for (const char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                           0x2192, 0x25B6, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2715})
    set.push_back(c);
  return set;
}

}  // namespace

// Null means the atlas has no such glyph; GlyphOf turns that into the '?' fallback.
const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint) const {
  const auto it = glyphs.find(codepoint);
  return it == glyphs.end() ? nullptr : &it->second;
}

// Needs at < s.size() on entry and moves `at` forward by at least one byte, which is what ends the
// loops that call it.
char32_t NextCodepoint(std::string_view s, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(at);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++at;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    // A stray continuation byte or an impossible lead byte is skipped alone, so decoding resumes
    // at the next byte.
    ++at;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if (at + i >= s.size() || (byte(at + i) & 0xC0) != 0x80) {
      at += i;  // a cut-off sequence is one bad character, not one per byte
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  at += extra + 1;
  return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    spdlog::error("font: cannot open {}; text will not be drawn", path);
    return nullptr;
  }
  std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FromMemory(std::move(data), path);
}

std::unique_ptr<Font> Font::FromMemory(std::vector<unsigned char> data, const std::string& name) {
  std::unique_ptr<Font> font(new Font());
  // FreeType does not copy a memory font, so the bytes must be in their final home before the face
  // is opened and stay unchanged while it lives.
  font->data_ = std::move(data);
  font->info_ = std::make_unique<Info>();
  Info& info = *font->info_;
  if (FT_Init_FreeType(&info.library) != 0) {
    spdlog::error("font: the font library does not start; text will not be drawn");
    return nullptr;
  }
  // The ascender test also protects Bake, which divides by ascender minus descender. On failure,
  // Info's destructor frees whatever was opened so far.
  if (font->data_.empty() ||
      FT_New_Memory_Face(info.library, font->data_.data(), static_cast<FT_Long>(font->data_.size()), 0,
                         &info.face) != 0 ||
      !FT_IS_SCALABLE(info.face) || FT_Select_Charmap(info.face, FT_ENCODING_UNICODE) != 0 ||
      info.face->units_per_EM == 0 || info.face->ascender <= info.face->descender) {
    spdlog::error("font: {} is not a usable TrueType font; text will not be drawn", name);
    return nullptr;
  }
  // Glyph index 0 is the font's missing-glyph box; dropping those codepoints here lets layout show
  // '?' instead.
  for (const char32_t c : WantedCodepoints())
    if (FT_Get_Char_Index(info.face, c) != 0) font->codepoints_.push_back(c);
  // '?' stands in for whatever the font lacks, so a font without it is refused.
  if (std::find(font->codepoints_.begin(), font->codepoints_.end(), U'?') == font->codepoints_.end()) {
    spdlog::error("font: {} has no basic Latin glyphs; text will not be drawn", name);
    return nullptr;
  }
  return font;
}

// Defined here because destroying info_ needs the complete Info type, which the header merely
// declares.
Font::~Font() = default;

int Font::BucketFor(float pixelHeight) {
  // A bucket may be up to 5% smaller than asked: 21 px needs 19.95 and gets 20, while 22 px needs
  // 20.9 and gets 24. Past the largest bucket, that one is scaled up.
  for (const int b : kBuckets)
    if (static_cast<float>(b) >= pixelHeight * 0.95f) return b;
  return kBuckets.back();
}

const FontAtlas& Font::AtlasFor(float pixelHeight) {
  const int bucket = BucketFor(pixelHeight);
  auto& slot = atlases_[bucket];
  // A failed bake leaves its empty atlas in the slot, so the error is logged once per size and not
  // retried on later calls. Atlases sit behind pointers, so returned references survive the map
  // growing.
  if (!slot) {
    slot = std::make_unique<FontAtlas>();
    if (!Bake(*slot, bucket))
      spdlog::error("font: cannot bake {} px glyphs; that size draws nothing", bucket);
  }
  return *slot;
}

FontAtlas* Font::Owned(const FontAtlas& atlas) {
  // Matches by address, which gives write access to an atlas callers hold as const; one belonging
  // to another font yields null.
  for (auto& [bucket, owned] : atlases_)
    if (owned.get() == &atlas) return owned.get();
  return nullptr;
}

void Font::ReleasePixels(const FontAtlas& atlas) {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  if (FontAtlas* owned = Owned(atlas)) std::vector<std::uint8_t>().swap(owned->pixels);
}

const std::vector<std::uint8_t>& Font::PixelsOf(const FontAtlas& atlas) {
  FontAtlas* owned = Owned(atlas);
  // Nothing to rebake when the atlas is foreign, still has its pixels, or never baked (pixelHeight
  // 0).
  if (!owned || !owned->pixels.empty() || owned->pixelHeight == 0) return atlas.pixels;
  // Baking is deterministic: the same glyphs land in the same places, so only the pixels move.
  FontAtlas again;
  if (Bake(again, owned->pixelHeight) && again.width == owned->width && again.height == owned->height)
    owned->pixels = std::move(again.pixels);
  else
    spdlog::error("font: cannot bake {} px glyphs again; that size draws nothing", owned->pixelHeight);
  return owned->pixels;
}

namespace {

// One rendered glyph before packing.
struct Rendered {
  char32_t codepoint = 0;
  int glyphIndex = 0;
  // Bitmap offsets from the pen: left counts to the right, top counts upwards from the baseline.
  int left = 0, top = 0, width = 0, rows = 0;
  float advance = 0;
  std::vector<std::uint8_t> coverage;
};

constexpr int kPadding = 1;  // keeps neighbours out of each other's filtered edges

// Rows of glyphs left to right, tallest first, `width` wide; the height they fill (padding
// below included), or 0 when they do not fit under `maxHeight`.
int Pack(const std::vector<Rendered>& glyphs, int width, int maxHeight,
         std::vector<std::pair<int, int>>& places) {
  places.assign(glyphs.size(), {0, 0});
  // Sorting indices rather than glyphs keeps places[i] matched to glyphs[i] for the caller.
  std::vector<std::size_t> order(glyphs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Similar heights share a row and waste less space. The stable order of equal heights also makes
  // a second bake land in the same places.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return glyphs[a].rows > glyphs[b].rows; });
  int x = kPadding, y = kPadding, rowHeight = 0;
  for (const std::size_t i : order) {
    const Rendered& g = glyphs[i];
    if (g.width + 2 * kPadding > width) return 0;
    // At width 256, a glyph 10 wide at x = 246 would need 257, so it starts a new row below the
    // tallest glyph of this one.
    if (x + g.width + kPadding > width) {
      x = kPadding;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    if (y + g.rows + kPadding > maxHeight) return 0;
    places[i] = {x, y};
    x += g.width + kPadding;
    rowHeight = std::max(rowHeight, g.rows);
  }
  return y + rowHeight + kPadding;
}

}  // namespace

bool Font::Bake(FontAtlas& atlas, int pixelHeight) const {
  FT_Face face = info_->face;
  // pixelHeight spans ascender to descender, as the layout expects; FreeType sizes by the em.
  const double em =
      pixelHeight * static_cast<double>(face->units_per_EM) / (face->ascender - face->descender);
  // With 1000 units per em, ascender 950 and descender -300, 40 px gives an em of 32, passed as
  // 2048 in 1/64 units. At 72 dpi a point equals a pixel.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em * 64 + 0.5), 72, 72) != 0) return false;
  std::vector<Rendered> glyphs;
  glyphs.reserve(codepoints_.size());
  for (const char32_t c : codepoints_) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // A glyph that fails to load or render is skipped without failing the bake; layout then falls
    // back to '?' for it.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    // A damaged font can hold an outline far larger than any letter; rendering it would take
    // gigabytes. Nothing wider or taller than a few times the size belongs in the atlas.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // The box is in 1/64 pixels, so at 20 px the limit is 80 pixels, or 5120.
    const FT_Pos limit = static_cast<FT_Pos>(pixelHeight) * 4 * 64;
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit) continue;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) continue;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank glyph such as the space has no rows but is kept, because its advance still moves the
    // pen.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) continue;
    Rendered g;
    g.codepoint = c;
    g.glyphIndex = static_cast<int>(index);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    // FreeType's rows may be padded (pitch differs from width), so they are copied one at a time
    // into tight storage.
    for (int row = 0; row < g.rows; ++row)
      std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, g.width,
                  g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.width);
    glyphs.push_back(std::move(g));
  }
  std::vector<std::pair<int, int>> places;
  // Doubles the side until the glyphs fit, so the smallest sufficient width is taken.
  for (int side = 256; side <= kMaxAtlasSide; side *= 2) {
    // The atlas ends at its last row of glyphs: below it a square one held only zeros.
    const int height = Pack(glyphs, side, side, places);
    if (height == 0) continue;
    // Set after packing succeeds, so 0 keeps marking an atlas that failed; Layout and PixelsOf
    // both test for it.
    atlas.pixelHeight = pixelHeight;
    atlas.width = side;
    atlas.height = height;
    atlas.pixels.assign(static_cast<std::size_t>(side) * height, 0);
    const FT_Size_Metrics& metrics = face->size->metrics;
    atlas.ascent = static_cast<float>(metrics.ascender) / 64.0f;
    atlas.descent = static_cast<float>(metrics.descender) / 64.0f;
    atlas.lineGap =
        std::max(0.0f, static_cast<float>(metrics.height - metrics.ascender + metrics.descender) / 64.0f);
    atlas.glyphs.clear();
    const float texelU = 1.0f / static_cast<float>(side), texelV = 1.0f / static_cast<float>(height);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const Rendered& g = glyphs[i];
      const auto [px, py] = places[i];
      for (int row = 0; row < g.rows; ++row)
        std::copy_n(g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.width, g.width,
                    atlas.pixels.begin() + static_cast<std::ptrdiff_t>(py + row) * side + px);
      // Flips to y down: top 15 with 20 rows gives y0 = -15 and y1 = 5, five pixels below the
      // baseline.
      const float x0 = static_cast<float>(g.left), y0 = static_cast<float>(-g.top);
      atlas.glyphs[g.codepoint] = {x0,
                                   y0,
                                   x0 + static_cast<float>(g.width),
                                   y0 + static_cast<float>(g.rows),
                                   static_cast<float>(px) * texelU,
                                   static_cast<float>(py) * texelV,
                                   static_cast<float>(px + g.width) * texelU,
                                   static_cast<float>(py + g.rows) * texelV,
                                   g.advance,
                                   g.glyphIndex};
    }
    ++atlas.generation;
    return true;
  }
  return false;
}

namespace {

// Still null if '?' itself could not be rendered at this size.
const FontAtlas::Glyph* GlyphOf(const FontAtlas& atlas, char32_t c) {
  if (const auto* g = atlas.Find(c)) return g;
  return atlas.Find(U'?');
}

float AdvanceOf(const FontAtlas& atlas, char32_t c) {
  const auto* g = GlyphOf(atlas, c);
  return g ? g->advance : 0;
}

// Splits at '\n', then wraps each paragraph at spaces so no line passes maxWidth unless a
// single word is wider than that.
void BreakLines(const FontAtlas& atlas, std::string_view s, float maxWidth, std::vector<TextLine>& lines) {
  size_t lineStart = 0, at = 0, lastSpace = std::string_view::npos;
  float width = 0, widthAtSpace = 0;
  while (at <= s.size()) {
    // The end of the string closes a line too, so "a\n" gives two lines, the second empty.
    if (at == s.size() || s[at] == '\n') {
      lines.push_back({lineStart, at, width});
      if (at == s.size()) break;
      lineStart = ++at;
      width = 0;
      lastSpace = std::string_view::npos;
      continue;
    }
    const size_t here = at;
    const char32_t c = NextCodepoint(s, at);
    const float advance = AdvanceOf(atlas, c);
    if (c == U' ') {
      lastSpace = here;
      // Width before the space, so a line broken here does not count it when aligned.
      widthAtSpace = width;
    }
    // With advances of 10 and maxWidth 50, "aaa bbb" overflows at the second b: the line "aaa" is
    // stored with width 30 and the next starts at byte 4. A space at the very start of a line is
    // no break point, as it would leave an empty line.
    if (width + advance > maxWidth && c != U' ' && lastSpace != std::string_view::npos &&
        lastSpace > lineStart) {
      lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      // Re-measure what followed the space.
      width = 0;
      // Runs up to `at`, so the character that overflowed is already counted and must not be added
      // again below.
      for (size_t k = lineStart; k < at;) width += AdvanceOf(atlas, NextCodepoint(s, k));
      lastSpace = std::string_view::npos;
      continue;
    }
    width += advance;
  }
}

}  // namespace

void Font::Layout(const FontAtlas& atlas, std::string_view utf8, float fontSize, const Rect& rect,
                  Text::Align align, std::vector<GlyphQuad>& out) {
  std::vector<TextLine> lines;
  Layout(atlas, utf8, fontSize, rect, align, out, lines);
}

void Font::Layout(const FontAtlas& atlas, std::string_view utf8, float fontSize, const Rect& rect,
                  Text::Align align, std::vector<GlyphQuad>& out, std::vector<TextLine>& lines) {
  lines.clear();
  // Also rules out dividing by zero below, and guarantees BreakLines at least one line, so
  // lines.size() - 1 cannot wrap around.
  if (atlas.pixelHeight <= 0 || utf8.empty() || fontSize <= 0) return;
  const float scale = fontSize / static_cast<float>(atlas.pixelHeight);  // design units per atlas pixel
  BreakLines(atlas, utf8, rect.width / scale, lines);
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
  // The last line adds no gap beneath it, which keeps the visible block centred.
  const float textHeight =
      (atlas.ascent - atlas.descent) * scale + lineHeight * static_cast<float>(lines.size() - 1);
  // y points up, so the top edge is the largest y: a block 40 high in a rect from 0 to 100 starts
  // at 70.
  const float top = rect.y + rect.height / 2 + textHeight / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const float lineWidth = line.width * scale;
    float x = rect.x;
    if (align == Text::Align::CENTER) x = rect.x + (rect.width - lineWidth) / 2;
    if (align == Text::Align::RIGHT) x = rect.x + rect.width - lineWidth;
    const float baseline = top - atlas.ascent * scale - lineHeight * static_cast<float>(i);
    for (size_t at = line.begin; at < line.end;) {
      const auto* g = GlyphOf(atlas, NextCodepoint(utf8, at));
      if (!g) continue;
      // Blank glyphs emit no quad but still advance the pen.
      if (g->x1 > g->x0 && g->y1 > g->y0)
        out.push_back({{x + g->x0 * scale, baseline - g->y1 * scale},
                       {x + g->x1 * scale, baseline - g->y0 * scale},
                       {g->u0, g->v0},
                       {g->u1, g->v1}});
      x += g->advance * scale;
    }
  }
}

}  // namespace engine
