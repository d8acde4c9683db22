// Font loading and text layout with the bundled font: placement, alignment, wrapping and the
// fallbacks for text the font cannot show or a font file that is not there.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

const std::string kFontPath = std::string(QUIFFLE_SOURCE_DIR) + "/content/Fonts/DejaVuSans-Bold.ttf";

struct Bounds {
  Vec2 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const std::vector<GlyphQuad>& quads) {
  Bounds b;
  for (const auto& q : quads) {
    b.min = glm::min(b.min, q.min);
    b.max = glm::max(b.max, q.max);
  }
  return b;
}

class FontLayout : public testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Load(kFontPath);
    ASSERT_NE(font_, nullptr);
  }
  std::vector<GlyphQuad> Lay(std::string_view text, const Rect& rect, Text::Align align, float size = 64) {
    std::vector<GlyphQuad> out;
    Font::Layout(font_->AtlasFor(size), text, size, rect, align, out);
    return out;
  }
  std::unique_ptr<Font> font_;
};

TEST_F(FontLayout, AlignmentPlacesTheLineAtTheLeftCentreOrRightOfTheRect) {
  const Rect rect{100, 200, 800, 100};
  struct Case {
    Text::Align align;
    float expectedGapLeft;  // fraction of the free width left of the text
  };
  for (const Case c :
       {Case{Text::Align::LEFT, 0}, Case{Text::Align::CENTER, 0.5f}, Case{Text::Align::RIGHT, 1}}) {
    const Bounds b = BoundsOf(Lay("PLAY", rect, c.align));
    const float width = b.max.x - b.min.x;
    const float freeWidth = rect.width - width;
    // Side bearings are a few units; the gap decides the alignment.
    EXPECT_NEAR(b.min.x - rect.x, freeWidth * c.expectedGapLeft, 10) << static_cast<int>(c.align);
  }
}

TEST_F(FontLayout, ALineIsCentredVerticallyAndAsTallAsItsSizeAllows) {
  const Rect rect{0, 0, 1000, 400};
  const Bounds b = BoundsOf(Lay("HELLO", rect, Text::Align::CENTER, 100));
  const float middle = (b.min.y + b.max.y) / 2;
  EXPECT_NEAR(middle, 200, 15);
  // Capital letters fill most of the size but never more than it.
  EXPECT_GT(b.max.y - b.min.y, 60);
  EXPECT_LT(b.max.y - b.min.y, 100);
}

TEST_F(FontLayout, LongTextWrapsAtSpacesToStayInsideTheRect) {
  const Rect rect{0, 0, 400, 600};
  const auto quads = Lay("TAP TO PLAY THE NEXT LEVEL", rect, Text::Align::CENTER);
  const Bounds b = BoundsOf(quads);
  EXPECT_GE(b.min.x, rect.x - 1);
  EXPECT_LE(b.max.x, rect.x + rect.width + 1);
  EXPECT_GT(b.max.y - b.min.y, 64 * 2);  // more than one line
  EXPECT_EQ(quads.size(), std::string("TAPTOPLAYTHENEXTLEVEL").size());
}

TEST_F(FontLayout, NewlinesStartNewLinesDownwards) {
  const auto quads = Lay("A\nB", {0, 0, 500, 500}, Text::Align::LEFT);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_GT(quads[0].min.y, quads[1].max.y);
}

TEST_F(FontLayout, MissingGlyphsAndBrokenUtf8DrawAsQuestionMarks) {
  const Rect rect{0, 0, 1000, 100};
  const auto question = Lay("?", rect, Text::Align::LEFT);
  ASSERT_EQ(question.size(), 1u);
  for (const std::string& text :
       {std::string("\xE4\xB8\xAD"), std::string("\xFF"), std::string("\xE2\x82")}) {
    const auto quads = Lay(text, rect, Text::Align::LEFT);
    ASSERT_EQ(quads.size(), 1u) << text.size();
    EXPECT_EQ(quads[0].uvMin, question[0].uvMin);
  }
}

TEST_F(FontLayout, AtlasIsBakedNearTheDrawnPixelSize) {
  for (const float px : {10.0f, 30.0f, 64.0f, 90.0f, 150.0f}) {
    const FontAtlas& atlas = font_->AtlasFor(px);
    EXPECT_GE(atlas.pixelHeight, px * 0.95f);
    EXPECT_LE(atlas.pixelHeight, px * 1.6f + 12);
    EXPECT_FALSE(atlas.pixels.empty());
  }
  // Far beyond the largest bucket the atlas stops growing rather than eating memory.
  EXPECT_EQ(font_->AtlasFor(5000).pixelHeight, Font::BucketFor(5000));
  EXPECT_LE(font_->AtlasFor(5000).width, 4096);
}

// Every glyph's texels, read through its UVs as the shader reads them: whole texels inside the
// atlas, none shared with another glyph. Wrong scales for a non-square atlas land elsewhere.
TEST_F(FontLayout, GlyphUvsCoverWholeTexelsOfTheirOwnInsideTheAtlas) {
  for (const float px : {12.0f, 40.0f, 96.0f, 192.0f}) {
    SCOPED_TRACE(px);
    const FontAtlas& atlas = font_->AtlasFor(px);
    ASSERT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width) * atlas.height);
    std::vector<int> owner(atlas.pixels.size(), -1);
    int lowestRow = 0;
    for (const auto& [codepoint, g] : atlas.glyphs) {
      const float x0 = g.u0 * atlas.width, x1 = g.u1 * atlas.width;
      const float y0 = g.v0 * atlas.height, y1 = g.v1 * atlas.height;
      ASSERT_NEAR(x0, std::round(x0), 1e-3f);
      ASSERT_NEAR(y1, std::round(y1), 1e-3f);
      ASSERT_NEAR(x1 - x0, g.x1 - g.x0, 1e-3f);
      ASSERT_NEAR(y1 - y0, g.y1 - g.y0, 1e-3f);
      ASSERT_GE(x0, 0);
      ASSERT_GE(y0, 0);
      ASSERT_LE(x1, atlas.width + 1e-3f);
      ASSERT_LE(y1, atlas.height + 1e-3f);
      lowestRow = std::max(lowestRow, static_cast<int>(std::lround(y1)));
      for (int y = static_cast<int>(std::lround(y0)); y < std::lround(y1); ++y)
        for (int x = static_cast<int>(std::lround(x0)); x < std::lround(x1); ++x) {
          int& cell = owner[static_cast<size_t>(y) * atlas.width + x];
          ASSERT_EQ(cell, -1) << "glyphs " << cell << " and " << static_cast<int>(codepoint) << " overlap";
          cell = static_cast<int>(codepoint);
        }
    }
    // The atlas ends at its last row of glyphs and their padding: no band of unused rows.
    EXPECT_LE(atlas.height, lowestRow + 2);
  }
}

TEST_F(FontLayout, ReleasedPixelsAreBakedAgainTheSameAndLayoutDoesNotNeedThem) {
  const FontAtlas& atlas = font_->AtlasFor(64);
  const std::vector<std::uint8_t> baked = atlas.pixels;
  const std::uint64_t generation = atlas.generation;
  const auto before = Lay("PLAY 123", {0, 0, 800, 100}, Text::Align::CENTER);
  font_->ReleasePixels(atlas);
  EXPECT_TRUE(atlas.pixels.empty());
  const auto after = Lay("PLAY 123", {0, 0, 800, 100}, Text::Align::CENTER);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].min, before[i].min);
    EXPECT_EQ(after[i].uvMax, before[i].uvMax);
  }
  // A texture made again (a new context) gets the pixels back, and need not upload twice.
  EXPECT_EQ(font_->PixelsOf(atlas), baked);
  EXPECT_EQ(&font_->PixelsOf(atlas), &atlas.pixels);
  EXPECT_EQ(atlas.generation, generation);
  // Another size is a bucket of its own: releasing one leaves the others.
  const FontAtlas& other = font_->AtlasFor(20);
  font_->ReleasePixels(atlas);
  EXPECT_FALSE(other.pixels.empty());
}

TEST(FontLoad, MissingOrBrokenFileGivesNoFont) {
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  const std::string junk = std::string(QUIFFLE_BINARY_DIR) + "/not_a_font.ttf";
  std::ofstream(junk) << "this is not a font";
  EXPECT_EQ(Font::Load(junk), nullptr);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points the table `tag` of a TrueType file at `offset`, as a damaged install might.
std::vector<unsigned char> WithTableAt(std::vector<unsigned char> font, const char* tag,
                                       std::uint32_t offset) {
  const int tables = font[4] << 8 | font[5];
  for (int i = 0; i < tables; ++i) {
    unsigned char* record = font.data() + 12 + 16 * i;
    if (std::equal(tag, tag + 4, record)) {
      for (int b = 0; b < 4; ++b) record[8 + b] = static_cast<unsigned char>(offset >> (24 - 8 * b));
    }
  }
  return font;
}

TEST(FontLoad, DamagedFontIsRefusedOrDrawsWithoutReadingOutsideTheFile) {
  const std::vector<unsigned char> good = ReadBytes(kFontPath);
  ASSERT_GT(good.size(), 1000u);
  std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
      {"cmap past the end", WithTableAt(good, "cmap", 0xFFFFFF00u)},
      {"loca past the end", WithTableAt(good, "loca", 0x7FFFFFF0u)},
      {"glyf past the end", WithTableAt(good, "glyf", 0x7FFFFFF0u)},
      {"hmtx past the end", WithTableAt(good, "hmtx", 0x7FFFFFF0u)},
      {"cut in half", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2)},
      {"only the table directory", std::vector<unsigned char>(good.begin(), good.begin() + 300)},
  };
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    std::vector<unsigned char> flipped = good;
    for (std::uint32_t n = 0, at = seed * 7919; n < 64; ++n, at = at * 1103515245u + 12345u)
      flipped[at % flipped.size()] ^= static_cast<unsigned char>(at >> 16);
    cases.emplace_back("flipped bytes, seed " + std::to_string(seed), std::move(flipped));
  }
  for (auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::unique_ptr<Font> font = Font::FromMemory(std::move(bytes), name);
    if (!font) continue;  // refused: the text will not be drawn
    std::vector<GlyphQuad> quads;
    Font::Layout(font->AtlasFor(32), "PLAY 123 ?", 32, {0, 0, 500, 100}, Text::Align::CENTER, quads);
    EXPECT_LE(quads.size(), 9u);
  }
}

TEST(Utf8, DecodesMultiByteSequences) {
  const std::string s = "A\xC3\xA9\xE2\x98\x85";  // A, e-acute, star
  size_t at = 0;
  EXPECT_EQ(NextCodepoint(s, at), U'A');
  EXPECT_EQ(NextCodepoint(s, at), U'\u00E9');
  EXPECT_EQ(NextCodepoint(s, at), U'\u2605');
  EXPECT_EQ(at, s.size());
}

}  // namespace
}  // namespace engine
