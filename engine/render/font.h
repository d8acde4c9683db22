// Font: the bundled TrueType font baked by FreeType into single-channel atlases, one per
// pixel-size bucket, so text is drawn near its real size and stays crisp in any window.
// Also lays a string out into glyph quads in design units. Needs no GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/text.h"
#include "engine/transform.h"

namespace engine {

struct GlyphQuad {
  Vec2 min, max;      // design units, y up
  Vec2 uvMin, uvMax;  // atlas, v down (uvMin is the top-left texel corner)
};

// One laid-out line of a string: its byte range and width in atlas pixels.
struct TextLine {
  size_t begin = 0, end = 0;
  float width = 0;
};

struct FontAtlas {
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen on the baseline, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    int glyphIndex = 0;
  };
  int pixelHeight = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // coverage, row 0 at the top; empty once released
  std::unordered_map<char32_t, Glyph> glyphs;
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  std::uint64_t generation = 0;                // changes whenever the pixels do (GL re-uploads)
  [[nodiscard]] const Glyph* Find(char32_t codepoint) const;
};

// The bundled interface font, under the content root.
inline constexpr std::string_view kBundledFontFile = "/Fonts/DejaVuSans-Bold.ttf";

class Font {
 public:
  // Null, with a log line, when the file is missing or not a usable font (damaged tables too).
  [[nodiscard]] static std::unique_ptr<Font> Load(const std::string& path);
  // The same from bytes in memory; `name` says where they came from in the log line.
  [[nodiscard]] static std::unique_ptr<Font> FromMemory(std::vector<unsigned char> data,
                                                        const std::string& name);
  ~Font();

  // The atlas baked for the bucket nearest above pixelHeight (baked on first use).
  const FontAtlas& AtlasFor(float pixelHeight);
  [[nodiscard]] static int BucketFor(float pixelHeight);
  // Drops an atlas's pixels once a texture holds them; its glyphs stay for layout.
  void ReleasePixels(const FontAtlas& atlas);
  // An atlas's pixels, baked again if they were released (a texture made again).
  const std::vector<std::uint8_t>& PixelsOf(const FontAtlas& atlas);

  // Quads for a string of fontSize design units in rect: lines split at '\n' and wrapped at
  // spaces to the rect's width, aligned as asked, the block centred vertically. Appends to out.
  // Codepoints the font lacks draw as '?'.
  static void Layout(const FontAtlas& atlas, std::string_view utf8, float fontSize, const Rect& rect,
                     Text::Align align, std::vector<GlyphQuad>& out);
  // The same, breaking lines into `lines` (cleared first), so a caller that lays text out every
  // frame keeps its storage.
  static void Layout(const FontAtlas& atlas, std::string_view utf8, float fontSize, const Rect& rect,
                     Text::Align align, std::vector<GlyphQuad>& out, std::vector<TextLine>& lines);

 private:
  Font() = default;
  bool Bake(FontAtlas& atlas, int pixelHeight) const;
  FontAtlas* Owned(const FontAtlas& atlas);

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<char32_t> codepoints_;  // the ones this font holds, of the set we bake
  std::unordered_map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// Next codepoint of a UTF-8 string; a malformed or cut-off sequence gives one U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& at);

}  // namespace engine
