// Named interface elements: found by name whatever the object is called, the shown one first
// when recycled objects share a name, and a tap check that says why a finger would miss.
#include "engine/ui_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/context.h"
#include "engine/pointer_target.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui_event_system.h"

namespace {

using Result = engine::TapCheck::Result;

// Looks up elements by interface name and asks whether a tap would reach them. The objects built
// by Element are all called "Object", so a lookup can succeed only through the name given by
// SetUiName. Check joins the two steps: FindNamed picks the element, then CheckTap tests it
// against the scene and the event system. The tests change visibility, groups and covers around an
// element and compare the result and its wording.
struct Tappable : engine::PointerTarget {};

struct NamedUi : ::testing::Test {
  engine::Context context;
  engine::Scene scene{context};
  engine::UiEventSystem events;

  engine::GameObject& Canvas(int order) {
    auto o = std::make_unique<engine::GameObject>("canvas");
    o->AddRect().size = {1080, 1920};
    o->AddComponent<engine::Canvas>().sortingOrder = order;
    return scene.Add(std::move(o));
  }
  // An empty name leaves the object unnamed, and tappable = false leaves it without a pointer
  // target. Such objects serve as covers, group holders or text holders.
  engine::GameObject& Element(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size, bool tappable = true) {
    auto o = std::make_unique<engine::GameObject>("Object");
    auto& r = o->AddRect();
    r.anchor = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = at;
    r.size = size;
    if (tappable) o->AddComponent<Tappable>();
    if (!name.empty()) engine::SetUiName(*o, name);
    return parent.AddChild(std::move(o));
  }
  // A missing name fails the test here, but a default TapCheck is returned so that the null
  // pointer is not used and the remaining checks still run.
  engine::TapCheck Check(const std::string& name) {
    engine::GameObject* found = engine::FindNamed(scene, name);
    EXPECT_NE(found, nullptr) << name;
    return found ? engine::CheckTap(scene, *found, events) : engine::TapCheck{};
  }
};

TEST_F(NamedUi, ACoveredButtonReportsTheCoverThatTakesTheTap) {
  engine::GameObject& screens = Canvas(0);
  Element(screens, "menu.play", {100, 100}, {200, 100});
  engine::GameObject& popups = Canvas(10);
  engine::GameObject& cover = Element(popups, "", {0, 0}, {1080, 1920});
  // The cover has no interface name of its own; the panel name supplies the word after "covered
  // by" in the reason.
  engine::SetPanelName(cover, "popup");

  const engine::TapCheck check = Check("menu.play");
  EXPECT_EQ(check.result, Result::COVERED);
  EXPECT_EQ(check.Reason(), "covered by popup");
  // A hidden cover no longer takes the tap, so the same button passes.
  cover.SetActive(false);
  EXPECT_TRUE(Check("menu.play").ok());
}

TEST_F(NamedUi, TapCheckTellsWhyAShownElementCannotBeTapped) {
  // The elements are laid out apart from each other, so none covers another and each reports its
  // own reason. For example, "a.label" ends at x = 100 and "a.off" begins at x = 200.
  engine::GameObject& canvas = Canvas(0);
  Element(canvas, "a.label", {0, 0}, {100, 100}, false);
  Element(canvas, "a.off", {200, 0}, {100, 100}).GetComponent<Tappable>()->interactable = false;
  engine::GameObject& fading = Element(canvas, "", {400, 0}, {300, 300}, false);
  // The group sits on the parent, so the child must report a state it does not hold itself. The
  // same goes for the locked pair below.
  fading.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  Element(fading, "a.fading", {0, 0}, {100, 100});
  engine::GameObject& locked = Element(canvas, "", {0, 400}, {300, 300}, false);
  locked.AddComponent<engine::CanvasGroup>().interactable = false;
  Element(locked, "a.locked", {0, 0}, {100, 100});
  engine::GameObject& hidden = Element(canvas, "a.hidden", {0, 800}, {100, 100});
  hidden.SetActive(false);

  const struct {
    const char* name;
    Result result;
    const char* reason;
  } cases[] = {
      {"a.label", Result::NO_TARGET, "takes no taps"}, {"a.off", Result::INACTIVE, "inactive"},
      {"a.fading", Result::FADING, "fading"},          {"a.locked", Result::INACTIVE, "inactive"},
      {"a.hidden", Result::HIDDEN, "not shown"},
  };
  // EXPECT with the name as message lets the other cases run after a failure and tells which one
  // failed.
  for (const auto& c : cases) {
    const engine::TapCheck check = Check(c.name);
    EXPECT_EQ(check.result, c.result) << c.name;
    EXPECT_EQ(check.Reason(), c.reason) << c.name;
  }
}

TEST_F(NamedUi, RecycledEntriesAreFoundByTheNameTheyShowNow) {
  engine::GameObject& canvas = Canvas(0);
  engine::GameObject& first = Element(canvas, "store.item.1.2007", {0, 0}, {100, 100});
  engine::GameObject& second = Element(canvas, "store.item.1.2007", {200, 0}, {100, 100});
  first.SetActive(false);
  // The first object comes earlier in the canvas but is hidden, so the shown second one wins.
  EXPECT_EQ(engine::FindNamed(scene, "store.item.1.2007"), &second);

  // The tile scrolls on to another entry: it takes that entry's name.
  engine::SetUiName(second, "store.item.1.2008");
  // Being shown is a preference, not a condition: with the second tile renamed, the hidden first
  // one is the only holder of the name and is returned.
  EXPECT_EQ(engine::FindNamed(scene, "store.item.1.2007"), &first);
  EXPECT_EQ(engine::FindNamed(scene, "store.item.1.2008"), &second);
  EXPECT_EQ(engine::FindNamed(scene, "store.item.1.2009"), nullptr);
}

TEST_F(NamedUi, AnElementReadsItsOwnTextOrTheFirstShownTextBelowIt) {
  engine::GameObject& canvas = Canvas(0);
  engine::GameObject& button = Element(canvas, "menu.play", {0, 0}, {100, 100});
  // The hidden text is placed before the shown one, so a search that ignored visibility would
  // return "hidden".
  engine::GameObject& off = Element(button, "", {0, 0}, {10, 10}, false);
  off.AddComponent<engine::Text>().text = "hidden";
  off.SetActive(false);
  Element(button, "", {0, 0}, {10, 10}, false).AddComponent<engine::Text>().text = "PLAY";
  EXPECT_EQ(engine::TextOf(button), "PLAY");
  // The text object was given no name, so it answers with that of the button above it.
  EXPECT_EQ(engine::NameOf(*button.children().back()), "menu.play");
}

}  // namespace
