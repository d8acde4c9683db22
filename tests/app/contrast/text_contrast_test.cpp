// The contrast measurement on small drawn pictures: strokes with soft edges on the grounds that
// fool a plain reading of the text's box.
#include "tests/app/contrast/text_contrast.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kLightGrey{0.72f, 0.72f, 0.74f};
constexpr Rgb kDark{0.10f, 0.08f, 0.20f};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Picture Filled(int width, int height, Rgb colour) {
  Picture p{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.Set(x, y, colour);
  return p;
}

void Fill(Picture& p, PixelBox box, Rgb colour) {
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) p.Set(x, y, colour);
}

// Vertical strokes 3 pixels wide, each with a half-blended pixel either side, every 8 pixels.
void Strokes(Picture& p, PixelBox box, Rgb ink) {
  for (int x = box.x + 2; x + 4 < box.x + box.width; x += 8)
    for (int y = box.y + 2; y < box.y + box.height - 2; ++y) {
      p.Set(x, y, Mix(p.At(x, y), ink, 0.5f));
      for (int k = 1; k <= 3; ++k) p.Set(x + k, y, ink);
      p.Set(x + 4, y, Mix(p.At(x + 4, y), ink, 0.5f));
    }
}

struct Case {
  const char* name;
  Rgb ink;
  std::vector<std::pair<PixelBox, Rgb>> grounds;  // painted in order over a dark picture
  double low, high;                               // the ratio expected
};

TEST(TextContrast, ReadsTheStrokesAgainstTheGroundRightBesideThem) {
  const PixelBox text{20, 20, 60, 20};
  const Case cases[] = {
      {"white on a light grey pill", kWhite, {{{10, 10, 80, 40}, kLightGrey}}, 1.9, 2.4},
      {"white on a dark pill", kWhite, {{{10, 10, 80, 40}, kDark}}, 15, 21},
      // The box reaches past the pill onto dark ground: only the pill under the strokes counts.
      {"white on a light pill smaller than the box", kWhite, {{{22, 18, 56, 24}, kLightGrey}}, 1.9, 2.4},
      // Half the text over a light block: the worst tenth of the ground decides.
      {"white over a ground half dark, half light", kWhite, {{{50, 0, 50, 60}, kLightGrey}}, 1.9, 2.4},
      {"dark ink on white", kDark, {{{0, 0, 100, 60}, kWhite}}, 15, 21},
  };
  for (const Case& c : cases) {
    Picture picture = Filled(100, 60, kDark);
    for (const auto& [box, colour] : c.grounds) Fill(picture, box, colour);
    Strokes(picture, text, c.ink);
    const TextContrast measured = MeasureTextContrast(picture, text, c.ink);
    EXPECT_GT(measured.glyphPixels, 0) << c.name;
    EXPECT_GE(measured.ratio, c.low) << c.name;
    EXPECT_LE(measured.ratio, c.high) << c.name;
  }
}

// A note's stem is a hairline that never reaches the full white: it is glyph, not ground.
TEST(TextContrast, AHairlineOfTheSameGlyphIsNotTakenForTheGround) {
  Picture picture = Filled(100, 60, kDark);
  const PixelBox text{20, 20, 60, 20};
  Strokes(picture, text, kWhite);
  for (int x = text.x + 2; x + 7 < text.x + text.width; x += 8)
    for (int y = text.y + 2; y < text.y + text.height - 2; ++y)
      picture.Set(x + 6, y, Mix(kDark, kWhite, 0.55f));
  EXPECT_GT(MeasureTextContrast(picture, text, kWhite).ratio, 15);
}

// A white marker slides into a badge's box from beside it: the badge's own glyphs decide.
TEST(TextContrast, SomethingOfTheTextsColourCrossingTheBoxEdgeIsNotTheText) {
  Picture picture = Filled(100, 60, kDark);
  const PixelBox text{20, 20, 60, 20};
  Strokes(picture, text, kWhite);
  Fill(picture, {70, 25, 20, 10}, kWhite);      // the marker, half inside the box
  Fill(picture, {90, 25, 10, 10}, kLightGrey);  // and the light bar it sits on
  EXPECT_GT(MeasureTextContrast(picture, text, kWhite).ratio, 15);
}

TEST(TextContrast, TextInTheColourOfItsGroundReadsAsOneToOne) {
  Picture picture = Filled(100, 60, kDark);
  Fill(picture, {10, 10, 80, 40}, kWhite);
  Strokes(picture, {20, 20, 60, 20}, kWhite);
  EXPECT_DOUBLE_EQ(MeasureTextContrast(picture, {20, 20, 60, 20}, kWhite).ratio, 1);
}

TEST(TextContrast, NoPixelInTheTextsColourFindsNoGlyphs) {
  const Picture picture = Filled(100, 60, kDark);
  EXPECT_EQ(MeasureTextContrast(picture, {20, 20, 60, 20}, kWhite).glyphPixels, 0);
  EXPECT_EQ(MeasureTextContrast(picture, {200, 200, 10, 10}, kWhite).glyphPixels, 0);  // off the picture
}

TEST(TextContrast, KnownRatiosAndThresholds) {
  EXPECT_NEAR(ContrastRatio(kWhite, Rgb{0, 0, 0}), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(Rgb{0.5f, 0.5f, 0.5f}, Rgb{0.5f, 0.5f, 0.5f}), 1, 1e-9);
  EXPECT_NEAR(ContrastRatio(kWhite, Rgb{0.463f, 0.463f, 0.463f}), 4.5, 0.05);  // #767676
  EXPECT_EQ(RequiredContrast(35.9f), 4.5);
  EXPECT_EQ(RequiredContrast(36), 3.0);
}

}  // namespace
}  // namespace testsupport
