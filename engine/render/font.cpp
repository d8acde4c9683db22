// Font baking and text layout. Atlases are baked lazily per size bucket: most screens use two or
// three sizes, and baking near the drawn size beats scaling one big atlas (thin strokes blur).
#include "engine/render/font.h"

#include <spdlog/spdlog.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Info {
  stbtt_fontinfo info;
};

namespace {

constexpr std::array<int, 12> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 192};
constexpr int kMaxAtlasSide = 4096;

std::vector<char32_t> WantedCodepoints() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  for (const char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                           0x2192, 0x25B6, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2715})
    set.push_back(c);
  return set;
}

}  // namespace

const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint) const {
  const auto it = glyphs.find(codepoint);
  return it == glyphs.end() ? nullptr : &it->second;
}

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
    ++at;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if (at + i >= s.size() || (byte(at + i) & 0xC0) != 0x80) {
      at += i;  // a cut-off sequence is one bad character, not one per byte
      return 0xFFFD;
    }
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
  std::unique_ptr<Font> font(new Font());
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->info_ = std::make_unique<Info>();
  const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_->info, font->data_.data(), offset)) {
    spdlog::error("font: {} is not a TrueType font; text will not be drawn", path);
    return nullptr;
  }
  for (const char32_t c : WantedCodepoints())
    if (stbtt_FindGlyphIndex(&font->info_->info, static_cast<int>(c)) != 0) font->codepoints_.push_back(c);
  if (std::find(font->codepoints_.begin(), font->codepoints_.end(), U'?') == font->codepoints_.end()) {
    spdlog::error("font: {} has no basic Latin glyphs; text will not be drawn", path);
    return nullptr;
  }
  return font;
}

Font::~Font() = default;

int Font::BucketFor(float pixelHeight) {
  for (const int b : kBuckets)
    if (static_cast<float>(b) >= pixelHeight * 0.95f) return b;
  return kBuckets.back();
}

const FontAtlas& Font::AtlasFor(float pixelHeight) {
  const int bucket = BucketFor(pixelHeight);
  auto& slot = atlases_[bucket];
  if (!slot) {
    slot = std::make_unique<FontAtlas>();
    if (!Bake(*slot, bucket))
      spdlog::error("font: cannot bake {} px glyphs; that size draws nothing", bucket);
  }
  return *slot;
}

bool Font::Bake(FontAtlas& atlas, int pixelHeight) const {
  // Small sizes get horizontal oversampling so letters keep their shape between pixels.
  const unsigned oversample = pixelHeight <= 32 ? 2 : 1;
  std::vector<int> codes(codepoints_.begin(), codepoints_.end());
  std::vector<stbtt_packedchar> packed(codes.size());
  stbtt_pack_range range{};
  range.font_size = static_cast<float>(pixelHeight);
  range.array_of_unicode_codepoints = codes.data();
  range.num_chars = static_cast<int>(codes.size());
  range.chardata_for_range = packed.data();
  for (int side = 256; side <= kMaxAtlasSide; side *= 2) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(side) * side);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, oversample, 1);
    const int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (!ok) continue;
    atlas.pixelHeight = pixelHeight;
    atlas.width = atlas.height = side;
    atlas.pixels = std::move(pixels);
    const float scale = stbtt_ScaleForPixelHeight(&info_->info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->info, &ascent, &descent, &gap);
    atlas.ascent = ascent * scale;
    atlas.descent = descent * scale;
    atlas.lineGap = gap * scale;
    atlas.glyphs.clear();
    for (size_t i = 0; i < codes.size(); ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(packed.data(), side, side, static_cast<int>(i), &x, &y, &q, 0);
      atlas.glyphs[static_cast<char32_t>(codes[i])] = {
          q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance, static_cast<int>(i)};
    }
    ++atlas.generation;
    return true;
  }
  return false;
}

namespace {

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
      widthAtSpace = width;
    }
    if (width + advance > maxWidth && c != U' ' && lastSpace != std::string_view::npos &&
        lastSpace > lineStart) {
      lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      // Re-measure what followed the space.
      width = 0;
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
  if (atlas.pixelHeight <= 0 || utf8.empty() || fontSize <= 0) return;
  const float scale = fontSize / static_cast<float>(atlas.pixelHeight);  // design units per atlas pixel
  BreakLines(atlas, utf8, rect.width / scale, lines);
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
  const float textHeight =
      (atlas.ascent - atlas.descent) * scale + lineHeight * static_cast<float>(lines.size() - 1);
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
