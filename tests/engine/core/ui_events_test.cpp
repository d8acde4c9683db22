// Interface events: the topmost interactable element under the pointer gets the press; moves and
// the release follow the pressed element; a click needs the release on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/context.h"
#include "engine/pointer_target.h"
#include "engine/scene.h"
#include "engine/ui_event_system.h"

namespace {

using engine::PointerEvent;

// Drives the event system with queued pointer input and records which element hears what. Push
// turns design units into window pixels and queues the event; Frame then makes the queued events
// current and lets the event system hand them out. Probes write their callbacks to the fixture's
// log, which shows both the receiver and the order. Tests about layering skip the queue and call
// HitTest directly in design units.
struct Probe : engine::PointerTarget {
  std::vector<std::string>* log;
  std::string id;
  Probe(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
  void OnPointerDown(engine::Vec2) override { log->push_back(id + ".down"); }
  void OnPointerMove(engine::Vec2) override { log->push_back(id + ".move"); }
  void OnPointerUp(engine::Vec2) override { log->push_back(id + ".up"); }
  void OnPointerClick(engine::Vec2) override { log->push_back(id + ".click"); }
};

struct UiFixture : ::testing::Test {
  engine::Context context;
  engine::Scene scene{context};
  engine::Input input;
  engine::UiEventSystem events;
  // The window is half the design size with the same aspect, so the scale is 0.5 and there are no
  // bars. Design y grows upwards and pixel y downwards: design (150, 150) becomes pixel (75, 960 -
  // 75) = (75, 885).
  engine::Letterbox box = engine::Letterbox::Fit({540, 960});
  std::vector<std::string> log;

  engine::GameObject& Canvas(int order) {
    auto o = std::make_unique<engine::GameObject>("canvas");
    o->AddRect().size = {1080, 1920};
    o->AddComponent<engine::Canvas>().sortingOrder = order;
    return scene.Add(std::move(o));
  }
  // With anchor and pivot at zero, the position is the element's lower left corner within its
  // parent. A button at {100, 100} of size {200, 100} covers x 100 to 300 and y 100 to 200. The
  // parent owns the object after the move, and the probe stays valid with it.
  Probe& Element(engine::GameObject& parent, const std::string& id, engine::Vec2 at, engine::Vec2 size) {
    auto o = std::make_unique<engine::GameObject>(id);
    auto& r = o->AddRect();
    r.anchor = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = at;
    r.size = size;
    auto& probe = o->AddComponent<Probe>(&log, id);
    parent.AddChild(std::move(o));
    return probe;
  }
  // Design units to window pixels of the 540 x 960 window.
  void Push(PointerEvent::Type type, engine::Vec2 design) { input.PushPointer(type, box.ToPixels(design)); }
  void Frame() {
    // BeginFrame has to come first, because it turns the queued events into the ones Process
    // reads.
    input.BeginFrame();
    events.Process(scene, input, box);
  }
};

TEST_F(UiFixture, TheLaterSiblingAndTheHigherCanvasAreOnTop) {
  auto& low = Canvas(0);
  Element(low, "touch", {0, 0}, {1080, 1920});
  Element(low, "button", {100, 100}, {200, 100});
  auto& high = Canvas(5);
  Element(high, "popup", {500, 500}, {300, 300});
  // The point lies in both "touch" and "button"; the button wins as the later sibling.
  EXPECT_EQ(static_cast<Probe*>(events.HitTest(scene, {150, 150}))->id, "button");
  EXPECT_EQ(static_cast<Probe*>(events.HitTest(scene, {600, 600}))->id, "popup");
  EXPECT_EQ(static_cast<Probe*>(events.HitTest(scene, {1000, 1800}))->id, "touch");
}

TEST_F(UiFixture, PressMovesAndReleaseFollowThePressedElement) {
  auto& canvas = Canvas(0);
  Element(canvas, "touch", {0, 0}, {1080, 1920});
  Element(canvas, "button", {100, 100}, {200, 100});
  Push(PointerEvent::Type::DOWN, {150, 150});
  Push(PointerEvent::Type::MOVE, {800, 800});
  // This point lies over "touch", yet the button pressed at (150, 150) still gets the release.
  Push(PointerEvent::Type::UP, {800, 800});
  Frame();
  // Released away from the button: no click, and the touch area behind it heard nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.move", "button.up"}));
  log.clear();
  Push(PointerEvent::Type::DOWN, {150, 150});
  // The pointer moved by 10 units but is still inside x 100 to 300, so a click follows the
  // release.
  Push(PointerEvent::Type::UP, {160, 150});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.up", "button.click"}));
}

TEST_F(UiFixture, HiddenAndNonInteractableElementsTakeNothing) {
  auto& canvas = Canvas(0);
  Element(canvas, "touch", {0, 0}, {1080, 1920});
  auto& button = Element(canvas, "button", {100, 100}, {200, 100});
  button.gameObject().SetActive(false);
  EXPECT_EQ(static_cast<Probe*>(events.HitTest(scene, {150, 150}))->id, "touch");
  button.gameObject().SetActive(true);
  button.interactable = false;
  EXPECT_EQ(events.HitTest(scene, {150, 150}), nullptr);  // blocks, takes nothing
  button.raycastTarget = false;
  EXPECT_EQ(static_cast<Probe*>(events.HitTest(scene, {150, 150}))->id, "touch");  // lets the pointer through
  // The button no longer stops the pointer, so "touch" would be hit. The group sits on the canvas
  // above it and switches it off too, which leaves no target.
  auto& group = canvas.AddComponent<engine::CanvasGroup>();
  group.interactable = false;
  EXPECT_EQ(events.HitTest(scene, {150, 150}), nullptr);
}

TEST_F(UiFixture, AnElementHiddenWhilePressedGetsNoRelease) {
  auto& canvas = Canvas(0);
  auto& button = Element(canvas, "button", {100, 100}, {200, 100});
  Push(PointerEvent::Type::DOWN, {150, 150});
  Frame();
  button.gameObject().SetActive(false);
  // The release falls where the button was pressed, but a hidden element gets neither the release
  // nor a click.
  Push(PointerEvent::Type::UP, {150, 150});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"button.down"}));
}

}  // namespace
