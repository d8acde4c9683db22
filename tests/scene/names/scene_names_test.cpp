// The stable names on the real game scene: every screen, popup and overlay carries one, each
// name is lower case and dotted after its screen, no two objects share one, and on the menu a
// finger reaches every menu button by its name.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/controller.h"
#include "engine/scene.h"
#include "engine/ui_query.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

struct SceneNames : ::testing::Test {
  testsupport::TempDir data{"names"};
  testsupport::HeadlessGame game{testsupport::HeadlessOptions(data.path())};

  void SetUp() override { ASSERT_TRUE(game.BuildScene()) << game.error; }
  std::vector<engine::NamedElement> Named() {
    std::vector<engine::NamedElement> all;
    engine::CollectNamed(game.engine->scene(), all);
    return all;
  }
};

TEST_F(SceneNames, EveryNameIsLowerCaseDottedUniqueAndUnderItsPanel) {
  const std::regex panel("[a-z][a-z_]*");
  const std::regex element("[a-z][a-z_]*(\\.[a-z0-9_]+)+");
  std::set<std::string> panels, names;
  for (const auto& e : Named()) {
    const std::string& name = e.name->name;
    EXPECT_TRUE(names.insert(name).second) << "two objects named " << name;
    if (e.name->kind == engine::UiName::Kind::PANEL) {
      EXPECT_TRUE(std::regex_match(name, panel)) << name;
      panels.insert(name);
    } else {
      EXPECT_TRUE(std::regex_match(name, element)) << name;
    }
  }
  for (const char* required :
       {"menu", "prepare", "game", "revive", "process", "ad", "store", "more", "wheel", "rent", "promotion",
        "rateus", "present", "currency_promotion", "unlock_index", "unlock_random"})
    EXPECT_TRUE(panels.count(required)) << "no panel named " << required;
  for (const char* required :
       {"menu.play",        "menu.store",    "menu.songs",   "menu.more",     "menu.rate",
        "prepare.store",    "prepare.more",  "game.result",  "revive.video",  "revive.close",
        "process.progress", "ad.banner",     "ad.close",     "store.close",   "store.video",
        "store.tab.0",      "store.tab.1",   "store.tab.2",  "more.close",    "menu.wheel",
        "wheel.spin",       "wheel.video",   "wheel.close",  "rateus.star.0", "rateus.star.4",
        "rateus.review",    "rateus.submit", "rateus.close", "hud.gems",      "track.touch"})
    EXPECT_TRUE(names.count(required)) << "no element named " << required;
  // An element of a screen sits under that screen's panel, so its first part says where it is.
  for (const auto& e : Named()) {
    // The banner belongs to the ad overlays but shows without the full-screen ad.
    if (e.name->kind == engine::UiName::Kind::PANEL || e.name->name == "ad.banner") continue;
    const std::string screen = e.name->name.substr(0, e.name->name.find('.'));
    if (screen == "hud" || screen == "track") continue;  // shared by every screen
    EXPECT_TRUE(panels.count(screen)) << e.name->name << " names no panel";
    bool under = false;
    for (const engine::GameObject* o = e.object->parent(); o; o = o->parent())
      if (const auto* n = o->GetComponent<engine::UiName>(); n && n->name == screen) under = true;
    EXPECT_TRUE(under) << e.name->name << " is not under " << screen;
  }
}

TEST_F(SceneNames, OnTheMenuEveryMenuButtonIsShownAndTappable) {
  using State = vok::application::Controller::State;
  auto* controller = vok::application::Controller::Instance;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return controller->state == State::MENU; }, 30));
  ASSERT_TRUE(game.RunUntil(
      [&] {
        auto* play = engine::FindNamed(game.engine->scene(), "menu.play");
        return play && engine::CheckTap(game.engine->scene(), *play, engine::UiEventSystem{}).ok();
      },
      5));
  engine::UiEventSystem events;
  for (const char* name : {"menu.play", "menu.store", "menu.songs", "menu.more", "menu.rate", "menu.wheel"}) {
    engine::GameObject* button = engine::FindNamed(game.engine->scene(), name);
    ASSERT_NE(button, nullptr) << name;
    const engine::TapCheck check = engine::CheckTap(game.engine->scene(), *button, events);
    EXPECT_TRUE(check.ok()) << name << ": " << check.Reason();
  }
  EXPECT_EQ(engine::TextOf(*engine::FindNamed(game.engine->scene(), "menu.play")), "\u25B6 PLAY");
  EXPECT_FALSE(engine::IsShown(*engine::FindNamed(game.engine->scene(), "store")));
}

}  // namespace
