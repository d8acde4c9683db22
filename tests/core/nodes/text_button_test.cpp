// Text templates and button feedback.
#include <gtest/gtest.h>

#include "core/button.h"
#include "core/text_node.h"
#include "engine/image.h"
#include "engine/text.h"
#include "tests/core/nodes/scene_fixture.h"

namespace {

// Checks how labels fill markers in their templates and how buttons answer pointer events with
// listeners, images and scale animations. AddWith puts the engine component on the object before
// the node and joins the scene last, so both are present when the node starts. Tests call the
// pointer handlers directly, and step frames only where the effect is repeated per frame or
// animated.
class TextsAndButtons : public ::testing::Test, public vok::testing::SceneFixture {
 protected:
  template <class T, class Extra>
  T& AddWith(std::string name = "Object") {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    object->AddComponent<Extra>();
    // This reference outlives the move below, because moving the unique_ptr does not move the
    // object it points to.
    T& node = object->AddComponent<T>();
    scene.Add(std::move(object));
    return node;
  }
};

TEST_F(TextsAndButtons, SetDataFillsNumberedMarkersInOrder) {
  struct Case {
    const char* parameter;
    std::vector<std::string> values;
    const char* shown;
  };
  // A marker may repeat or appear out of order, and one with no matching value stays in the text
  // as written.
  const Case cases[] = {
      {"^1 of ^2", {"3", "10"}, "3 of 10"},
      {"^2^1^2", {"a", "b"}, "bab"},
      {"level ^1", {}, "level ^1"},
      {"^1 ^12", {"x"}, "x x2"},  // "^12" is "^1" followed by "2" when there is no twelfth value
      {"no markers", {"7"}, "no markers"},
  };
  auto& label = AddWith<vok::entities::Text, engine::Text>();
  for (const Case& c : cases) {
    label.parameter = c.parameter;
    label.SetData(c.values);
    EXPECT_EQ(label.components.text->text, c.shown) << c.parameter;
  }
  label.parameter = "^1/^2";
  // Integers are accepted as well as strings and appear without decimals.
  label.SetData({4, 12});
  EXPECT_EQ(label.components.text->text, "4/12");
}

TEST_F(TextsAndButtons, TextWithoutAComponentIgnoresValues) {
  auto& label = Add<vok::entities::Text>();
  label.SetText("hello");
  // The text is kept in parameter even though there is no component to display it.
  EXPECT_EQ(label.parameter, "hello");
}

TEST_F(TextsAndButtons, ButtonIgnoresEveryEventWhileNotInteractable) {
  auto& button = AddWith<vok::entities::Button, engine::Image>();
  int clicks = 0;
  button.pointerClick.AddListener([&] { ++clicks; });
  button.SetInteractions(false);
  EXPECT_FALSE(button.components.button->interactable);
  button.OnPointerDown();
  button.OnPointerClick();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.active);
  button.EnableInteractions();
  button.OnPointerDown();
  button.OnPointerClick();
  EXPECT_EQ(clicks, 1);
  // A click does not release the button: without OnPointerUp it stays active.
  EXPECT_TRUE(button.active);
}

TEST_F(TextsAndButtons, HeldButtonMovesOncePerFrameUntilReleased) {
  auto& button = AddWith<vok::entities::Button, engine::Image>();
  // Without this the first frame would hide the button before it is pressed.
  button.autocreate = true;
  Frame();
  int moves = 0;
  button.pointerMove.AddListener([&] { ++moves; });
  button.OnPointerDown();
  Frame();
  Frame();
  button.OnPointerUp();
  Frame();
  // Only the two frames between press and release count; the press itself and the frame after the
  // release add nothing.
  EXPECT_EQ(moves, 2);
}

TEST_F(TextsAndButtons, PressShowsItsImageAndReleaseRestoresTheOriginal) {
  auto object = std::make_unique<engine::GameObject>("button");
  // Set before the object joins the scene, so the original texture is in place before any press
  // replaces it.
  object->AddComponent<engine::Image>().texture = "Textures/button.png";
  auto& button = object->AddComponent<vok::entities::Button>();
  button.buttonSprites.onPointerDown = "Textures/button_down.png";
  scene.Add(std::move(object));
  button.OnPointerDown();
  EXPECT_EQ(button.components.image->texture, "Textures/button_down.png");
  button.OnPointerUp();
  EXPECT_EQ(button.components.image->texture, "Textures/button.png");
}

TEST_F(TextsAndButtons, ScaleFeedbackReplacesTheRunningButtonAnimation) {
  auto& button = AddWith<vok::entities::Button, engine::Image>();
  button.Create(false);
  button.buttonScale.onPointerDown = {0.9, 0.1};
  button.buttonScale.onPointerUp = {1.0, 0.1};
  button.OnPointerDown();
  button.OnPointerUp();
  // Press and release each start an animation, and a single remaining sequence shows that the
  // second took the place of the first.
  ASSERT_EQ(button.sequences.size(), 1u);
  EXPECT_EQ(button.sequences[0].Id(), "button.animation");
  Advance(0.2f);
  EXPECT_FLOAT_EQ(button.transform().localScale.x, 1.0f);
  button.OnPointerDown();
  Advance(0.2f);
  EXPECT_FLOAT_EQ(button.transform().localScale.x, 0.9f);
}

}  // namespace
