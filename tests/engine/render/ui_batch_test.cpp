// Interface geometry: fill amounts cut or mask the rectangle the right way, faded or empty
// elements add nothing, rotations turn about the pivot, and draws merge per texture.
#include "engine/render/ui_batch.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Builds interface geometry with UiBatch on the CPU and reads back its vertices and draws, so no
// GPU is needed. BoxOf reduces a batch to its extents, which the parameterised fill test compares
// with the corner expected for each fill mode; the other tests look at single vertex fields, the
// draw list and UiPlacement. Box starts inverted, min at 1e9 and max at -1e9, so the first vertex
// replaces both, and an empty batch leaves it inverted.
struct Box {
  Vec2 min{1e9f}, max{-1e9f}, uvMax{-1e9f};
};

Box BoxOf(const UiBatch& batch) {
  Box b;
  for (const UiVertex& v : batch.vertices()) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
    b.uvMax = glm::max(b.uvMax, v.uv);
  }
  return b;
}

struct FillCase {
  const char* name;
  Image::Fill fill;
  float amount;
  Vec2 max;    // expected top-right corner of the drawn quad
  Vec2 uvMax;  // and of its picture
  // Expected shape.w: the fill amount for a radial fill, -1 for the other modes.
  float radial;
};

class ImageFill : public testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CutsOrMasksTheRect) {
  const FillCase& c = GetParam();
  Image image;
  image.fill = c.fill;
  image.fillAmount = c.amount;
  UiBatch batch;
  // The rect is x, y, width, height, so its uncut far corner is (500, 300). A horizontal fill of
  // 0.25 ends at 100 + 0.25 * 400 = 200.
  batch.AddImage({100, 200, 400, 100}, image, 1, 7, {});
  ASSERT_EQ(batch.vertices().size(), 6u);
  const Box b = BoxOf(batch);
  EXPECT_EQ(b.min, Vec2(100, 200));
  EXPECT_NEAR(b.max.x, c.max.x, 1e-3);
  EXPECT_NEAR(b.max.y, c.max.y, 1e-3);
  EXPECT_NEAR(b.uvMax.x, c.uvMax.x, 1e-5);
  EXPECT_NEAR(b.uvMax.y, c.uvMax.y, 1e-5);
  EXPECT_FLOAT_EQ(batch.vertices()[0].shape.w, c.radial);
  // The shape stays the whole rect's, so rounded corners do not move as a bar fills.
  EXPECT_FLOAT_EQ(batch.vertices()[0].shape.x, 200);
  // The shape holds half sizes, 400 / 2 = 200 and 100 / 2 = 50, even where the fill leaves a
  // narrower quad.
  EXPECT_FLOAT_EQ(batch.vertices()[0].shape.y, 50);
}

// The None case passes 0.3 to show that the amount is ignored without a fill mode. Names become
// test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    testing::Values(FillCase{"None", Image::Fill::NONE, 0.3f, {500, 300}, {1, 1}, -1},
                    FillCase{
                        "HorizontalFromTheLeft", Image::Fill::HORIZONTAL, 0.25f, {200, 300}, {0.25f, 1}, -1},
                    FillCase{"VerticalFromTheBottom", Image::Fill::VERTICAL, 0.5f, {500, 250}, {1, 0.5f}, -1},
                    FillCase{"RadialKeepsTheQuad", Image::Fill::RADIAL, 0.75f, {500, 300}, {1, 1}, 0.75f},
                    FillCase{"OverfullClamps", Image::Fill::HORIZONTAL, 3, {500, 300}, {1, 1}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiBatch, InvisibleElementsAddNothing) {
  struct Case {
    const char* name;
    Image::Fill fill;
    float fillAmount;
    float colourAlpha;
    float width;
    float groupAlpha;
  };
  // Each case takes one factor to zero or below and leaves the others drawable, so a failure
  // points at a single check.
  for (const Case& c :
       {Case{"EmptyRadialFill", Image::Fill::RADIAL, 0, 1, 10, 1},
        Case{"EmptyHorizontalFill", Image::Fill::HORIZONTAL, -0.5f, 1, 10, 1},
        Case{"ClearColour", Image::Fill::NONE, 1, 0, 10, 1},
        Case{"FadedGroup", Image::Fill::NONE, 1, 1, 10, 0}, Case{"NoArea", Image::Fill::NONE, 1, 1, 0, 1}}) {
    Image image;
    image.fill = c.fill;
    image.fillAmount = c.fillAmount;
    image.color.a = c.colourAlpha;
    UiBatch batch;
    batch.AddImage({0, 0, c.width, 10}, image, c.groupAlpha, 1, {});
    EXPECT_TRUE(batch.vertices().empty()) << c.name;
  }
}

TEST(UiBatch, CornerRadiusIsLimitedToHalfTheShortSide) {
  Image image;
  image.cornerRadius = 500;
  UiBatch batch;
  batch.AddImage({0, 0, 300, 80}, image, 1, 1, {});
  // The short side is 80, so the radius of 500 comes down to 80 / 2 = 40.
  EXPECT_FLOAT_EQ(batch.vertices()[0].shape.z, 40);
}

TEST(UiBatch, GroupAlphaMultipliesTheImageAlpha) {
  Image image;
  image.color.a = 0.5f;
  UiBatch batch;
  batch.AddImage({0, 0, 10, 10}, image, 0.5f, 1, {});
  EXPECT_FLOAT_EQ(batch.vertices()[0].color.a, 0.25f);
}

TEST(UiBatch, ConsecutiveElementsWithOneTextureShareADraw) {
  UiBatch batch;
  const Image image;
  batch.AddImage({0, 0, 10, 10}, image, 1, 1, {});
  batch.AddImage({20, 0, 10, 10}, image, 1, 1, {});
  batch.AddImage({40, 0, 10, 10}, image, 1, 2, {});
  batch.AddImage({60, 0, 10, 10}, image, 1, 1, {});
  // The textures run 1, 1, 2, 1. The last element does not join the first draw, which keeps the
  // submission order. Two quads give 12 vertices, and the third draw starts after three quads, at
  // 18.
  ASSERT_EQ(batch.draws().size(), 3u);
  EXPECT_EQ(batch.draws()[0].count, 12u);
  EXPECT_EQ(batch.draws()[2].first, 18u);
}

TEST(UiPlacement, RotationTurnsAboutThePivotAndComposes) {
  const UiPlacement quarter = UiPlacement::RotationAbout({100, 100}, glm::half_pi<float>());
  // The point lies (100, 0) from the pivot; a quarter turn makes that (0, 100), hence (100, 200).
  // A second turn gives (-100, 0), hence (0, 100).
  const Vec2 p = quarter.Apply({200, 100});
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 200, 1e-3);  // counter-clockwise with y up
  const Vec2 half = quarter.Then(quarter).Apply({200, 100});
  EXPECT_NEAR(half.x, 0, 1e-3);
  EXPECT_NEAR(half.y, 100, 1e-3);
}

}  // namespace
}  // namespace engine
