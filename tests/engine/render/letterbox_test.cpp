// Letterbox arithmetic: the design canvas fitted into windows of every shape, and the
// conversions the event system and the renderer rely on agreeing with each other.
#include "engine/letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks how the 1080 x 1920 design canvas is scaled and centred in a window, and how points
// convert between window pixels and design units. The scale is the smaller of the two width and
// height ratios, and the space left over is split evenly into bars. For a 1920 x 1080 window that
// gives 1080 / 1920 = 0.5625, a canvas 607.5 wide and an offset of (1920 - 607.5) / 2 = 656.25.
struct FitCase {
  const char* name;
  Vec2 window;
  float scale;
  Vec2 offset;
};

class LetterboxFit : public testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, KeepsAspectAndCentresTheCanvas) {
  const FitCase& c = GetParam();
  const Letterbox box = Letterbox::Fit(c.window);
  EXPECT_FLOAT_EQ(box.scale, c.scale);
  EXPECT_NEAR(box.offset.x, c.offset.x, 1e-3);
  EXPECT_NEAR(box.offset.y, c.offset.y, 1e-3);
  // The canvas never spills out of the window.
  EXPECT_LE(box.offset.x * 2 + 1080 * box.scale, c.window.x + 1e-3);
  EXPECT_LE(box.offset.y * 2 + 1920 * box.scale, c.window.y + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    testing::Values(FitCase{"SameShape", {540, 960}, 0.5f, {0, 0}},
                    FitCase{"Wider", {1920, 1080}, 0.5625f, {656.25f, 0}},
                    FitCase{"Taller", {540, 1200}, 0.5f, {0, 120}},
                    FitCase{"LargerThanDesign", {2160, 3840}, 2.0f, {0, 0}},
                    FitCase{"Square", {1000, 1000}, 1000.0f / 1920, {(1000 - 1080 * 1000.0f / 1920) / 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Window pixels count down from the top while design units count up from the bottom, so the
// canvas's top-left pixel is design (0, 1920).
TEST(Letterbox, CornersMapToDesignCornersWithYFlipped) {
  const Letterbox box = Letterbox::Fit({1920, 1080});
  const Vec2 topLeft = box.ToDesign(box.offset);
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, 1920, 1e-3);
  const Vec2 bottomRight = box.ToDesign(box.offset + Vec2(1080, 1920) * box.scale);
  EXPECT_NEAR(bottomRight.x, 1080, 1e-3);
  EXPECT_NEAR(bottomRight.y, 0, 1e-3);
}

// Here the canvas leaves bars of about 128 pixels above and below. Points such as (699, 3) lie in
// them, so the round trip holds only if neither conversion clamps to the canvas.
TEST(Letterbox, ToPixelsUndoesToDesign) {
  const Letterbox box = Letterbox::Fit({700, 1500});
  for (const Vec2 p : {Vec2(0, 0), Vec2(350, 750), Vec2(699, 3), Vec2(12.5f, 1499)}) {
    const Vec2 back = box.ToPixels(box.ToDesign(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

// With the offset at 656.25, pixel 10 maps to (10 - 656.25) / 0.5625, about -1149, and pixel 1910
// to about 2229.
TEST(Letterbox, PointsInTheBarsFallOutsideTheCanvas) {
  const Letterbox box = Letterbox::Fit({1920, 1080});
  const Vec2 leftBar = box.ToDesign({10, 540});
  const Vec2 rightBar = box.ToDesign({1910, 540});
  EXPECT_LT(leftBar.x, 0);
  EXPECT_GT(rightBar.x, 1080);
}

TEST(Letterbox, EmptyWindowGivesUnitScaleInsteadOfDividingByZero) {
  const Letterbox box = Letterbox::Fit({0, 0});
  EXPECT_FLOAT_EQ(box.scale, 1);
  const Vec2 d = box.ToDesign({5, 5});
  EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
}

}  // namespace
}  // namespace engine
