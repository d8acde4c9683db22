// Colour skins: the HSV colours of sky and steering node, the clamped skin index, and the
// scene's skins keeping enemies clearly darker than friends.
#include "gameplay/color_skin.h"

#include <gtest/gtest.h>

#include "scene/track_values.h"

namespace {

using namespace vok::application::misc;

void ExpectColor(const engine::Color& c, float r, float g, float b) {
  EXPECT_NEAR(c.r, r, 1e-4f);
  EXPECT_NEAR(c.g, g, 1e-4f);
  EXPECT_NEAR(c.b, b, 1e-4f);
  EXPECT_EQ(c.a, 1);
}

TEST(ColorSkin, HsvConvertsAcrossTheHueCircle) {
  ExpectColor(HsvToRgb(0, 1, 1), 1, 0, 0);
  ExpectColor(HsvToRgb(1.0f / 3, 1, 1), 0, 1, 0);
  ExpectColor(HsvToRgb(2.0f / 3, 1, 1), 0, 0, 1);
  ExpectColor(HsvToRgb(1, 1, 1), 1, 0, 0);  // hue 1 wraps to red
  ExpectColor(HsvToRgb(0.5f, 0, 0.7f), 0.7f, 0.7f, 0.7f);
  // The menu's steering-node colour: hue 0.9, saturation 0.7, value 0.6.
  ExpectColor(HsvToRgb(0.9f, 0.7f, 0.6f), 0.6f, 0.18f, 0.432f);
}

TEST(ColorSkin, IndexReadsAsTheLastSkinWhenPastTheEnd) {
  EXPECT_EQ(ClampSkinIndex(7, 3), 2);
  EXPECT_EQ(ClampSkinIndex(-1, 3), 0);
  EXPECT_EQ(ClampSkinIndex(1, 3), 1);
  EXPECT_EQ(ClampSkinIndex(4, 0), 0);
}

TEST(ColorSkin, SceneSkinsKeepEnemiesFarDarkerThanFriendsAndFloor) {
  ASSERT_GE(vok::scene::track::kColorSkins.size(), 3u);
  for (const auto& skin : vok::scene::track::kColorSkins) {
    EXPECT_GT(Luminance(skin.ball), 2.5f * Luminance(skin.enemy));
    EXPECT_GT(Luminance(skin.floor), 3 * Luminance(skin.enemy));
  }
}

}  // namespace
