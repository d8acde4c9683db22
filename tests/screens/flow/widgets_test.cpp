// The interface widgets through the real pointer path: input queue, letterbox, event system.
#include <gtest/gtest.h>

#include "core/node_accessors.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/time.h"
#include "engine/ui_event_system.h"
#include "screens/ui_swing.h"
#include "screens/ui_widgets.h"
#include "tests/screens/flow/screens_fixture.h"

namespace vok::testing {
namespace {

namespace ui = application::screens;

// Sends pointer events through the input queue, the letterbox and the event system to widgets on a
// 1080 by 1920 canvas, and runs a frame after each. The screen is exactly half the design size, so
// the letterbox fit leaves no bars and Pointer can convert by halving. The swing test needs no
// pointer and drives time by hand.
class WidgetsTest : public ::testing::Test, public ScreensFixture {
 protected:
  WidgetsTest() {
    canvas->AddComponent<engine::Canvas>();
    ui::Place(*canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    input.screenSize = {540, 960};
  }
  // A pointer event at design units (y up), through the event system as the main loop does.
  void Pointer(engine::PointerEvent::Type type, engine::Vec2 design) {
    // Halves the design point and turns y over, since the input counts y downwards from the top.
    // For example (540, 420) becomes (270, 960 - 210) = (270, 750).
    input.PushPointer(type, {design.x / 2, 960 - design.y / 2});
    input.BeginFrame();
    events.Process(scene, input, engine::Letterbox::Fit(input.screenSize));
    Frame();
  }
  engine::Input input;
  engine::UiEventSystem events;
};

TEST_F(WidgetsTest, CandyButtonSquashesWhilePressedAndClicksOnRelease) {
  int clicks = 0;
  const ui::ButtonLook look{{0.2f, 0.6f, 1, 1}};
  // Anchored at the bottom centre and 400 up, the button covers x 390 to 690 and y 300 to 500, so
  // the pointer at (540, 420) is inside.
  auto button = ui::AddCandyButton(*canvas, "Button", {{0.5f, 0}, {0.5f, 0.5f}, {0, 400}, {300, 200}}, look,
                                   [&] { ++clicks; });
  Frame();
  Pointer(engine::PointerEvent::Type::DOWN, {540, 420});
  Advance(0.1f);
  EXPECT_NEAR(Node_Scale::Get(*button.button).x, look.pressScale, 1e-3);
  EXPECT_EQ(clicks, 0);
  Pointer(engine::PointerEvent::Type::UP, {540, 420});
  Advance(0.2f);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(Node_Scale::Get(*button.button).x, 1, 1e-3);
}

// The press lands at y 560, 60 above the button's top edge at 500. Releasing over the button is
// not enough: the press must have begun on it.
TEST_F(WidgetsTest, APressBesideTheButtonNeverClicksIt) {
  int clicks = 0;
  ui::AddCandyButton(*canvas, "Button", {{0.5f, 0}, {0.5f, 0.5f}, {0, 400}, {300, 200}}, {{1, 0.5f, 0, 1}},
                     [&] { ++clicks; });
  Frame();
  Pointer(engine::PointerEvent::Type::DOWN, {540, 560});  // just above it
  Pointer(engine::PointerEvent::Type::UP, {540, 420});    // released on it
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetsTest, SwingRestartsFromItsOwnPlaceEachTimeItIsShown) {
  engine::GameObject& hand =
      ui::AddUiObject(*canvas, "Hand", {{0.5f, 0.5f}, {0.5f, 0.5f}, {120, 0}, {100, 100}});
  auto& swing = hand.AddComponent<ui::UiSwing>();
  swing.amplitude = 200;
  swing.period = 1;
  engine::Time time;
  context.time = &time;
  // A fixed quarter second makes each Frame a quarter of the one-second period. Three frames reach
  // the far left point, 120 - 200 = -80.
  time.deltaTime = 0.25f;
  Frame();
  Frame();
  EXPECT_NEAR(hand.rect()->anchoredPosition.x, 120, 1e-3);  // half a period: back in the middle
  Frame();
  EXPECT_NEAR(hand.rect()->anchoredPosition.x, 120 - 200, 1e-3);
  hand.SetActive(false);
  hand.SetActive(true);
  // Read with no frame in between, so showing the object again must itself restore the starting
  // place.
  EXPECT_NEAR(hand.rect()->anchoredPosition.x, 120, 1e-3);
}

}  // namespace
}  // namespace vok::testing
