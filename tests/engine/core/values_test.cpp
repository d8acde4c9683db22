// Value helpers: hexadecimal colours, Euler conversions, letterbox arithmetic, rect layout, input.
#include <gtest/gtest.h>

#include "engine/context.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace {

// Checks small value helpers against worked numbers, most of them through tables of inputs and
// expected results. The tests share no state, so each can be read and run alone. Computed floats
// are compared with a tolerance, as conversions and scaling round. The rect test needs a scene
// because a world rectangle depends on the parents, and the input test feeds events in and steps
// through frames.
TEST(HexColor, ParsesTheGameFormatsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    engine::Color expected;
  };
  // Six digits give alpha 1; eight digits carry alpha in the last pair, where 80 is 128 of 255,
  // about 0.502. Five or seven digits, no digits and letters beyond F are refused.
  const Case cases[] = {
      {"FF0000", true, {1, 0, 0, 1}},
      {"#00ff00", true, {0, 1, 0, 1}},
      {"0000FF80", true, {0, 0, 1, 128 / 255.0f}},
      {"", false, {}},
      {"#12345", false, {}},
      {"GG0000", false, {}},
      {"#1234567", false, {}},
  };
  for (const auto& c : cases) {
    auto parsed = engine::ParseHexColor(c.text);
    // ASSERT ends the test on a mismatch, so the lines below never read an empty result.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(parsed->r, c.expected.r, 1e-6) << c.text;
      EXPECT_NEAR(parsed->g, c.expected.g, 1e-6) << c.text;
      EXPECT_NEAR(parsed->b, c.expected.b, 1e-6) << c.text;
      EXPECT_NEAR(parsed->a, c.expected.a, 1e-6) << c.text;
    }
  }
}

TEST(Euler, RoundTripsThroughQuaternions) {
  const engine::Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {0, 0, 270}, {10, 200, 5}};
  for (const auto& d : cases) {
    const engine::Quat q = engine::QuatFromEulerDegrees(d);
    const engine::Quat back = engine::QuatFromEulerDegrees(engine::EulerDegreesFromQuat(q));
    // The angles may come back in another form, such as -90 for 270, so the rotations are compared
    // instead. A quaternion and its negative are the same rotation, which makes a dot product of
    // -1 as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << d.x << "," << d.y << "," << d.z;
  }
  // Yaw turns the forward axis towards +x.
  const engine::Vec3 f = engine::QuatFromEulerDegrees({0, 90, 0}) * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
}

TEST(Letterbox, FitsThePortraitCanvasAndMapsBothWays) {
  struct Case {
    engine::Vec2 window;
    float scale;
    engine::Vec2 offset;
  };
  // The smaller of the two ratios to 1080 x 1920 sets the scale. For the square window they are 1
  // and 0.5625; the canvas is then 1080 * 0.5625 = 607.5 pixels wide, and half of the remaining
  // 472.5 is the 236.25 offset.
  const Case cases[] = {
      {{540, 960}, 0.5f, {0, 0}},             // same aspect
      {{1080, 1080}, 0.5625f, {236.25f, 0}},  // wide: bars left and right
      {{540, 1200}, 0.5f, {0, 120}},          // tall: bars top and bottom
  };
  for (const auto& c : cases) {
    const auto box = engine::Letterbox::Fit(c.window);
    EXPECT_NEAR(box.scale, c.scale, 1e-5);
    EXPECT_NEAR(box.offset.x, c.offset.x, 1e-3);
    EXPECT_NEAR(box.offset.y, c.offset.y, 1e-3);
    // The offset is the canvas's top left corner in pixels; design y grows upwards, so that corner
    // is y = 1920.
    const engine::Vec2 topLeft = box.ToDesign(c.offset);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3);
    const engine::Vec2 p = box.ToPixels({540, 960});
    EXPECT_NEAR(p.x, c.window.x / 2, 1e-3);
    EXPECT_NEAR(p.y, c.window.y / 2, 1e-3);
  }
  // A window without area falls back to scale 1 rather than 0.
  const auto degenerate = engine::Letterbox::Fit({0, 0});
  EXPECT_EQ(degenerate.scale, 1);
}

TEST(RectTransform, AnchorsPivotAndParentScaleCompose) {
  engine::Context context;
  engine::Scene scene(context);
  auto panel = std::make_unique<engine::GameObject>("panel");
  auto& rect = panel->AddRect();
  rect.anchor = {0.5f, 1};  // top centre of the canvas
  rect.pivot = {0.5f, 1};
  rect.size = {400, 200};
  rect.anchoredPosition = {0, -100};
  panel->transform().localScale = {2, 2, 1};
  auto child = std::make_unique<engine::GameObject>("child");
  auto& childRect = child->AddRect();
  childRect.anchor = {0, 0};
  childRect.pivot = {0, 0};
  childRect.size = {10, 10};
  childRect.anchoredPosition = {5, 5};
  auto& c = panel->AddChild(std::move(child));
  scene.Add(std::move(panel));
  // The anchor is (540, 1920) and the offset puts the pivot at (540, 1820). Scaled by 2 the panel
  // is 800 x 400, so its left edge is 540 - 400 = 140 and its bottom 1820 - 400 = 1420.
  EXPECT_EQ(rect.WorldRect(), (engine::Rect{140, 1420, 800, 400}));
  // The parent's scale applies to the child's offset as well as its size: 140 + 5 * 2 = 150 and
  // 1420 + 5 * 2 = 1430.
  EXPECT_EQ(c.rect()->WorldRect(), (engine::Rect{150, 1430, 20, 20}));
}

TEST(Input, FrameStateFollowsTheQueuedEvents) {
  engine::Input input;
  input.PushPointer(engine::PointerEvent::Type::DOWN, {10, 20});
  input.PushPointer(engine::PointerEvent::Type::MOVE, {30, 40});
  input.BeginFrame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_TRUE(input.pointerWentDown());
  EXPECT_EQ(input.pointerPosition(), engine::Vec2(30, 40));
  EXPECT_EQ(input.events().size(), 2u);
  // With nothing queued, the held state carries over, while the press edge and the event list last
  // one frame.
  input.BeginFrame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerWentDown());
  EXPECT_TRUE(input.events().empty());
  // A tap inside one frame is both a press and a release.
  input.PushPointer(engine::PointerEvent::Type::UP, {30, 40});
  input.PushPointer(engine::PointerEvent::Type::DOWN, {1, 1});
  input.PushPointer(engine::PointerEvent::Type::UP, {1, 1});
  input.PushBack();
  input.BeginFrame();
  // The last event decides the held state, but both edges are still reported.
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.pointerWentDown());
  EXPECT_TRUE(input.pointerWentUp());
  EXPECT_TRUE(input.backPressed());
  input.BeginFrame();
  EXPECT_FALSE(input.backPressed());
}

}  // namespace
