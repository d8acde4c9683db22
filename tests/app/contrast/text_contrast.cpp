// Text contrast measurement. Glyph edges are blended with the ground, so the ring starts two
// pixels out from the glyph pixels, past the anti-aliased fringe.
#include "tests/app/contrast/text_contrast.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

// How far (largest channel difference) a pixel may be from the text's colour and still be glyph.
constexpr float kGlyphTolerance = 0.12f;
constexpr int kRingInner = 2;  // pixels from the nearest glyph pixel
constexpr int kRingOuter = 3;
constexpr int kGroundRadius = 2;
constexpr double kWorstShare = 0.1;
// Glyphs cover well under half of their box; more in the text's colour means the ground is that
// colour too.
constexpr double kMostGlyphShare = 0.6;

float Distance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

double Linear(float channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Glyphs sit inside their box; something of the same colour that crosses the box's edge (the
// track around a pill, a marker sliding past) is not the text. Such pieces become 2, unless
// nothing else is left, when the text itself must fill its box.
void SetAsideWhatCrossesTheEdge(std::vector<char>& glyph, int gw, int gh, PixelBox box) {
  std::vector<int> component(glyph.size(), -1);
  std::vector<bool> crosses;
  std::vector<size_t> stack;
  for (size_t start = 0; start < glyph.size(); ++start) {
    if (glyph[start] != 1 || component[start] >= 0) continue;
    const int id = static_cast<int>(crosses.size());
    bool edge = false;
    component[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      const int x = static_cast<int>(i % gw), y = static_cast<int>(i / gw);
      if (x == box.x || y == box.y || x == box.x + box.width - 1 || y == box.y + box.height - 1) edge = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
          const size_t n = static_cast<size_t>(ny) * gw + nx;
          if (glyph[n] == 1 && component[n] < 0) {
            component[n] = id;
            stack.push_back(n);
          }
        }
    }
    crosses.push_back(edge);
  }
  if (std::all_of(crosses.begin(), crosses.end(), [](bool c) { return c; })) return;
  for (size_t i = 0; i < glyph.size(); ++i)
    if (component[i] >= 0 && crosses[static_cast<size_t>(component[i])]) glyph[i] = 2;
}

}  // namespace

Rgb Picture::At(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
}

void Picture::Set(int x, int y, Rgb colour) {
  const size_t i = (static_cast<size_t>(y) * width + x) * 3;
  rgb[i] = static_cast<unsigned char>(std::lround(colour.r * 255));
  rgb[i + 1] = static_cast<unsigned char>(std::lround(colour.g * 255));
  rgb[i + 2] = static_cast<unsigned char>(std::lround(colour.b * 255));
}

Picture Picture::Load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return {};
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

double RelativeLuminance(Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double RequiredContrast(float sizeInDesignUnits) {
  return sizeInDesignUnits >= 36 ? 3.0 : 4.5;
}

TextContrast MeasureTextContrast(const Picture& picture, PixelBox box, Rgb colour) {
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(box.x + box.width, picture.width),
            y1 = std::min(box.y + box.height, picture.height);
  if (x0 >= x1 || y0 >= y1) return {};
  // The ring may reach just outside the box: a text that fills its pill still has ground around it.
  const int gx0 = std::max(x0 - kRingOuter, 0), gy0 = std::max(y0 - kRingOuter, 0);
  const int gx1 = std::min(x1 + kRingOuter, picture.width), gy1 = std::min(y1 + kRingOuter, picture.height);
  const int gw = gx1 - gx0, gh = gy1 - gy0;
  std::vector<char> glyph(static_cast<size_t>(gw) * gh, 0);
  // 1: a glyph pixel inside the box, the ring is measured from these. 2: the text's colour just
  // outside the box, which is not its ground either (the track around a pill in the same white).
  for (int y = gy0; y < gy1; ++y)
    for (int x = gx0; x < gx1; ++x) {
      if (Distance(picture.At(x, y), colour) > kGlyphTolerance) continue;
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      glyph[static_cast<size_t>(y - gy0) * gw + (x - gx0)] = inside ? 1 : 2;
    }
  SetAsideWhatCrossesTheEdge(glyph, gw, gh, {x0 - gx0, y0 - gy0, x1 - x0, y1 - y0});
  TextContrast result;
  Rgb sum;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (glyph[static_cast<size_t>(y - gy0) * gw + (x - gx0)] != 1) continue;
      const Rgb p = picture.At(x, y);
      ++result.glyphPixels;
      sum.r += p.r, sum.g += p.g, sum.b += p.b;
    }
  if (result.glyphPixels == 0) return result;
  if (result.glyphPixels > kMostGlyphShare * (x1 - x0) * (y1 - y0)) return {1, result.glyphPixels};
  const Rgb drawn{sum.r / result.glyphPixels, sum.g / result.glyphPixels, sum.b / result.glyphPixels};

  // Chebyshev distance to the nearest glyph pixel, two passes over the grown box.
  constexpr int kFar = 1 << 20;
  std::vector<int> distance(glyph.size(), kFar);
  const auto at = [gw](int x, int y) { return static_cast<size_t>(y) * gw + x; };
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      int& d = distance[at(x, y)];
      if (glyph[at(x, y)] == 1) d = 0;
      for (int dx = -1; dx <= 1 && d; ++dx) {
        if (x + dx >= 0 && x + dx < gw && y > 0) d = std::min(d, distance[at(x + dx, y - 1)] + 1);
      }
      if (x > 0 && d) d = std::min(d, distance[at(x - 1, y)] + 1);
    }
  for (int y = gh - 1; y >= 0; --y)
    for (int x = gw - 1; x >= 0; --x) {
      int& d = distance[at(x, y)];
      for (int dx = -1; dx <= 1 && d; ++dx) {
        if (x + dx >= 0 && x + dx < gw && y + 1 < gh) d = std::min(d, distance[at(x + dx, y + 1)] + 1);
      }
      if (x + 1 < gw && d) d = std::min(d, distance[at(x + 1, y)] + 1);
    }

  // A ring pixel may still be part of a thin stroke of the same glyph (a hairline never reaches the
  // full colour): each is read as the pixel around it that is least like the glyph.
  const auto ground = [&](int x, int y) {
    Rgb best = picture.At(gx0 + x, gy0 + y);
    float farthest = Distance(best, drawn);
    for (int dy = -kGroundRadius; dy <= kGroundRadius; ++dy)
      for (int dx = -kGroundRadius; dx <= kGroundRadius; ++dx) {
        const int px = gx0 + x + dx, py = gy0 + y + dy;
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
        const Rgb p = picture.At(px, py);
        if (const float d = Distance(p, drawn); d > farthest) farthest = d, best = p;
      }
    return best;
  };
  std::vector<double> ring;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      const int d = distance[at(x, y)];
      if (d >= kRingInner && d <= kRingOuter && !glyph[at(x, y)])
        ring.push_back(ContrastRatio(drawn, ground(x, y)));
    }
  // Glyph colour from edge to edge: nothing around it reads apart from it.
  if (ring.empty()) return {1, result.glyphPixels};
  const auto worst = ring.begin() + static_cast<std::ptrdiff_t>(kWorstShare * (ring.size() - 1));
  std::nth_element(ring.begin(), worst, ring.end());
  result.ratio = *worst;
  return result;
}

}  // namespace testsupport
