// Text contrast read from a screenshot: the glyphs of a text are the pixels in its rectangle that
// carry its colour, and what they are read against is the ring of pixels just outside them.
// Measuring right beside the strokes ignores whatever else the rectangle happens to overlap.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..1, as stored in the picture (sRGB)
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel

  [[nodiscard]] Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb colour);
  // Empty (width 0) when the file cannot be read.
  static Picture Load(const std::string& path);
};

struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;  // top-left corner, y down
};

// WCAG relative luminance and contrast ratio (1 to 21).
[[nodiscard]] double RelativeLuminance(Rgb colour);
[[nodiscard]] double ContrastRatio(Rgb a, Rgb b);

struct TextContrast {
  double ratio = 1;     // glyphs against the pixels around them, the worst tenth
  int glyphPixels = 0;  // 0: nothing in the box carries the text's colour
};

// `colour` is the text's colour as drawn. Text over a busy or uneven ground is rated by the
// darkest (or lightest) tenth of its surroundings, so a text that is lost over part of what is
// behind it fails.
[[nodiscard]] TextContrast MeasureTextContrast(const Picture& picture, PixelBox box, Rgb colour);

// 4.5:1, or 3:1 for large text (36 design units and up).
[[nodiscard]] double RequiredContrast(float sizeInDesignUnits);

}  // namespace testsupport
