// Shapes are laid out on a 512-unit square and scaled; outlines are thicker than the scale would
// give at small sizes so that the ball and the block still part from the track at 48 px.
#include "tools/texgen/app_icon.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {

constexpr float kDesign = 512;

}  // namespace

Paint AppIcon(int size) {
  Paint p(size, size);
  const float k = size / kDesign;
  // A distance function of design units, read in pixels.
  const auto scaled = [k](auto designDistance) {
    return [k, designDistance](float x, float y) { return designDistance(x / k, y / k) * k; };
  };
  const float outline = std::max(6.0f, 1.5f / k);  // design units; at least 1.5 px

  const auto tile = [](float x, float y) { return RoundedBox(x, y, 256, 256, 240, 240, 96); };
  p.FillShaded(scaled(tile), [&](float, float y) {
    return Mix(Hsv(0.93f, 0.62f, 0.98f), Hsv(0.74f, 0.72f, 0.5f), std::clamp(y / size, 0.0f, 1.0f));
  });

  // The track recedes towards the top; it is cut by the tile's rounded corners.
  const auto track = [&](float x, float y) {
    return std::max(Polygon(x, y, {206, 40, 306, 40, 500, 520, 12, 520}), tile(x, y));
  };
  p.Fill(scaled(track), Hsv(0.6f, 0.04f, 1));
  const auto joint = [&](float x, float y) { return std::max(std::abs(y - 228) - 4, track(x, y)); };
  p.Fill(scaled(joint), Hsv(0.58f, 0.12f, 0.8f));

  // The enemy block: dark, with the diagonal stripes players learn to avoid.
  const auto block = [](float x, float y) { return RoundedBox(x, y, 338, 170, 46, 56, 16); };
  p.Fill(scaled([&](float x, float y) { return block(x, y) - outline; }), Hsv(0.76f, 0.8f, 0.2f));
  p.FillShaded(scaled(block), [&](float x, float y) {
    const bool stripe = std::fmod((x + y) / k, 40.0f) < 20;
    return stripe ? Hsv(0.76f, 0.75f, 0.55f) : Hsv(0.76f, 0.85f, 0.28f);
  });

  // The ball: its shadow, a rim, then gold shaded from a light above and to the left.
  constexpr float ballX = 222, ballY = 362, ballR = 96;
  p.Fill(scaled([](float x, float y) { return Circle(x, (y - 440) * 2.2f + 440, 262, 440, 96); }),
         {0.25f, 0.2f, 0.4f, 0.3f});
  p.Fill(scaled([&](float x, float y) { return Circle(x, y, ballX, ballY, ballR + outline); }),
         Hsv(0.1f, 0.9f, 0.55f));
  p.FillShaded(scaled([](float x, float y) { return Circle(x, y, ballX, ballY, ballR); }),
               [&](float x, float y) {
                 const float d = std::hypot(x / k - (ballX - 34), y / k - (ballY - 38)) / (ballR * 1.5f);
                 return Mix(Hsv(0.14f, 0.55f, 1), Hsv(0.1f, 0.95f, 0.8f), std::clamp(d, 0.0f, 1.0f));
               });
  p.Fill(scaled([](float x, float y) { return Circle(x, y, ballX - 34, ballY - 40, 22); }), {1, 1, 1, 0.75f});
  p.BleedEdges();
  return p;
}

}  // namespace texgen
