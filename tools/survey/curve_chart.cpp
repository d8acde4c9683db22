// Curve chart. A few filled rectangles, thick lines and a five-by-seven pixel font are all a
// chart of rates needs, so it draws into a plain RGB buffer and writes it with stb.
#include "tools/survey/curve_chart.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>

namespace survey {

namespace {

// Paints the survey's bands into an in-memory picture and saves it as a PNG. DrawCurveChart maps
// percentages and band indexes to pixels, and Canvas reduces lines and text to clipped rectangle
// fills. Nothing is blended, so later drawing covers earlier: grid first, then bars, bot curves,
// the beat curve and the legend.
struct Rgb {
  std::uint8_t r, g, b;
};

constexpr int kWidth = 860, kHeight = 420;
// The margins leave a plot 780 pixels wide and 330 high, from (60, 40) to (840, 370).
constexpr int kLeft = 60, kRight = 20, kTop = 40, kBottom = 50;
constexpr Rgb kBackground{255, 255, 255}, kAxis{90, 90, 90}, kGrid{225, 225, 225};
constexpr Rgb kIdle{150, 150, 150}, kPlayer{230, 120, 20}, kGood{40, 160, 70}, kBeat{40, 110, 220};
constexpr Rgb kEnemies{205, 185, 235};

// Rows of five bits, top first.
const std::map<char, std::array<std::uint8_t, 7>>& Font() {
  // Built on the first call and shared from then on. There are no lower-case letters and no J, Q,
  // X or Z, so a label that needs one has to add its glyph here.
  static const std::map<char, std::array<std::uint8_t, 7>> font = {
      {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
      {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
      {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
      {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
      {'%', {24, 25, 2, 4, 8, 19, 3}},     {'-', {0, 0, 0, 31, 0, 0, 0}},
      {'/', {1, 1, 2, 4, 8, 16, 16}},      {'.', {0, 0, 0, 0, 0, 12, 12}},
      {' ', {0, 0, 0, 0, 0, 0, 0}},        {'A', {14, 17, 17, 31, 17, 17, 17}},
      {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
      {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}},
      {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
      {'I', {14, 4, 4, 4, 4, 4, 14}},      {'K', {17, 18, 20, 24, 20, 18, 17}},
      {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}},
      {'N', {17, 25, 21, 19, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
      {'P', {30, 17, 17, 30, 16, 16, 16}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
      {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
      {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
      {'W', {17, 17, 17, 21, 21, 21, 10}}, {'Y', {17, 17, 10, 4, 4, 4, 4}},
      {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},
      {'F', {31, 16, 16, 30, 16, 16, 16}},
  };
  return font;
}

class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight), kBackground) {}

  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    // The right and bottom edges are exclusive, and clipping to the picture happens here for all
    // drawing. Callers may pass coordinates outside it, and a reversed rectangle paints nothing.
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) pixels_[y * kWidth + x] = c;
  }

  void Line(float x0, float y0, float x1, float y1, Rgb c, int thickness) {
    // One step per pixel along the longer axis leaves no gaps. The added 1 keeps the division
    // below valid when both ends are the same point.
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // The brush is a square around the point: thickness 3 covers x - 1 to x + 1, and thickness 1
      // just x.
      Fill(x - thickness / 2, y - thickness / 2, x + (thickness + 1) / 2, y + (thickness + 1) / 2, c);
    }
  }

  // Upper-case text with its top-left corner at (x, y), each font pixel `scale` pixels.
  int Text(int x, int y, std::string_view text, Rgb c, int scale = 2) {
    for (const char ch : text) {
      const auto found = Font().find(ch);
      if (found != Font().end())
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (found->second[row] & (16 >> col))
              Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
      // Five columns and one of space. A character without a glyph still advances, leaving a
      // blank.
      x += 6 * scale;
    }
    // The position after the last character, which the legend uses to place its next entry.
    return x;
  }

  bool Save(const std::string& path) const {
    // The pixels go out as raw bytes with a row stride of kWidth * 3, so Rgb must stay exactly
    // three bytes.
    return stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels_.data(), kWidth * 3) != 0;
  }

 private:
  std::vector<Rgb> pixels_;
};

}  // namespace

bool DrawCurveChart(const std::vector<Band>& bands, const std::string& path) {
  // Without bands the slot width below would divide by zero.
  if (bands.empty()) return false;
  Canvas canvas;
  const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  const float slot = plotW / static_cast<float>(bands.size());
  auto yOf = [&](double percent) {
    // Pixel rows count downwards, so 0% lands on 370, 50% on 205 and 100% on 40. Values outside
    // the range are pinned to the edge of the plot.
    return kTop + plotH * static_cast<float>(1 - std::clamp(percent, 0.0, 100.0) / 100);
  };
  // The middle of the band's slot. With 20 bands a slot is 39 pixels and the first centre is at
  // 79.5.
  auto xOf = [&](std::size_t i) { return kLeft + slot * (static_cast<float>(i) + 0.5f); };

  for (int p = 0; p <= 100; p += 25) {
    canvas.Line(kLeft, yOf(p), kWidth - kRight, yOf(p), p == 0 ? kAxis : kGrid, 1);
    canvas.Text(6, static_cast<int>(yOf(p)) - 6, std::to_string(p) + "%", kAxis);
  }
  // Enemies per hundred rows share the percent axis.
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // An average of 0.25 enemies per row draws a bar up to the 25% line. From one enemy per row
    // upwards the bar stays at full height.
    const float h = static_cast<float>(bands[i].enemiesPerRow * 100);
    canvas.Fill(static_cast<int>(xOf(i) - slot * 0.3f), static_cast<int>(yOf(h)),
                static_cast<int>(xOf(i) + slot * 0.3f), static_cast<int>(yOf(0)), kEnemies);
    // Labelling every other band keeps neighbouring numbers from running together.
    if (i % 2 == 0)
      canvas.Text(static_cast<int>(xOf(i)) - 6, kHeight - kBottom + 8, std::to_string(bands[i].first), kAxis);
  }
  canvas.Text(kWidth / 2 - 30, kHeight - 20, "LEVEL", kAxis);

  auto series = [&](const char* bot, Rgb colour) {
    bool have = false;
    float px = 0, py = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const auto found = bands[i].bots.find(bot);
      // A band where this bot has no runs gets no point, and the line joins the measured bands on
      // either side directly.
      if (found == bands[i].bots.end() || found->second.runs == 0) continue;
      const float x = xOf(i), y = yOf(found->second.percent());
      if (have) canvas.Line(px, py, x, y, colour, 3);
      // A square of seven pixels marks each measured band, so a lone point with no line still
      // shows.
      canvas.Fill(static_cast<int>(x) - 3, static_cast<int>(y) - 3, static_cast<int>(x) + 4,
                  static_cast<int>(y) + 4, colour);
      px = x, py = y, have = true;
    }
  };
  series("idle", kIdle);
  series("good", kGood);
  // Drawn last of the bots, so the player's curve stays on top where they meet.
  series("player", kPlayer);
  bool have = false;
  float px = 0, py = 0;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // A negative share means the band has no value, which is different from a share of 0.
    if (bands[i].beatShare < 0) continue;
    const float x = xOf(i), y = yOf(bands[i].beatShare * 100);
    if (have) canvas.Line(px, py, x, y, kBeat, 2);
    px = x, py = y, have = true;
  }

  // Shared by the legend calls below and moved right by each, so their order is the order on the
  // picture. The last entry ends at 768 of the 860 pixels; text past the edge would be cut off.
  int x = kLeft;
  auto legend = [&](const char* name, Rgb colour) {
    canvas.Fill(x, 14, x + 18, 24, colour);
    x = canvas.Text(x + 24, 12, name, kAxis) + 18;
  };
  legend("PLAYER", kPlayer);
  legend("GOOD", kGood);
  legend("IDLE", kIdle);
  legend("ON THE BEAT", kBeat);
  legend("ENEMIES / 100 ROWS", kEnemies);
  return canvas.Save(path);
}

}  // namespace survey
