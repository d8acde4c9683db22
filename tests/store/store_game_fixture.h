// The whole game, headless, with the stored preferences a test starts from (gems, saved entries),
// driven through the real input queue; helpers read back the saved keys and analytics lines.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/storage.h"
#include "engine/game_object.h"
#include "engine/io/preferences.h"
#include "engine/scene.h"
#include "engine/ui_query.h"
#include "gameplay/counter.h"
#include "platform/media.h"
#include "store/controller_store.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace vok::testing {

using State = application::Controller::State;
using application::Item;

// Every address handed to the link opener while it lives, instead of starting xdg-open.
class CapturedLinks {
 public:
  CapturedLinks() {
    platform::Media::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~CapturedLinks() { platform::Media::SetOpener({}); }
  CapturedLinks(const CapturedLinks&) = delete;
  CapturedLinks& operator=(const CapturedLinks&) = delete;
  std::vector<std::string> opened;
};

class StoreGame : public ::testing::Test {
 protected:
  void TearDown() override {
    game.reset();
    data.reset();
  }

  // Starts the game, in a data folder of its own, on `saved` preferences and plays it into the menu.
  void Start(const std::map<std::string, int>& saved, std::string network = "none",
             std::string ads = "nofill", std::string contentRoot = {}) {
    game.reset();
    data = std::make_unique<testsupport::TempDir>("store");
    options_ = testsupport::HeadlessOptions(data->path());
    if (!contentRoot.empty()) options_.contentRoot = contentRoot;
    options_.network = std::move(network);
    options_.ads = std::move(ads);
    options_.seed = 3;
    options_.services = services;
    Launch(saved);
  }
  // The next start of the game: the same options and data folder, so it reads what was saved.
  void Restart() {
    game.reset();
    Launch({});
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) { return game->RunUntil(done, seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->engine->Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60)); }

  // A tap at a design-unit point (y up), as a finger on the 540 x 960 headless screen.
  void Tap(engine::Vec2 design) {
    const engine::Vec2 pixels{design.x / 2, 960 - design.y / 2};
    game->engine->input().PushPointer(engine::PointerEvent::Type::DOWN, pixels);
    Frames(2);
    game->engine->input().PushPointer(engine::PointerEvent::Type::UP, pixels);
    Frames(2);
  }
  // Taps the centre of the named element; fails the test when there is none.
  void TapNamed(std::string_view name) {
    engine::GameObject* object = engine::FindNamed(game->engine->scene(), name);
    ASSERT_NE(object, nullptr) << name;
    Tap(CentreOf(*object));
  }
  [[nodiscard]] bool Shown(std::string_view name) const {
    engine::GameObject* object = engine::FindNamed(game->engine->scene(), name);
    return object && engine::IsShown(*object);
  }
  static engine::Vec2 CentreOf(const engine::GameObject& object) {
    return object.rect()->WorldRect().Center();
  }
  // The centre of the named descendant of `root`; fails the test when there is none.
  engine::Vec2 CentreOf(const Node& root, std::string_view name) {
    const engine::GameObject* object = root.gameObject().FindDescendant(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? CentreOf(*object) : engine::Vec2{0, 0};
  }

  [[nodiscard]] int Gems() const { return controller->counter->values.currency; }
  [[nodiscard]] Item* Entry(Item::Type type, int index) const {
    return controller->controllers.store->GetItemByIndex(type, index);
  }
  // What the preferences file holds now (what a restart would read).
  [[nodiscard]] int Saved(const std::string& key) const { return Storage::GetInt(key); }
  [[nodiscard]] static std::string StateKey(Item::Type type, int index) {
    return "store.element." + std::to_string(static_cast<int>(type)) + "." + std::to_string(index) + ".state";
  }

  // The analytics lines of one event name, in order.
  [[nodiscard]] std::vector<std::string> Analytics(const std::string& event) const {
    std::vector<std::string> lines;
    std::ifstream file(*data / "analytics.jsonl");
    for (std::string line; std::getline(file, line);)
      if (line.find("\"" + event + "\"") != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::string services = "local";  // the --services of the next Start
  std::unique_ptr<testsupport::TempDir> data;  // before the game, so the game goes first
  std::unique_ptr<testsupport::HeadlessGame> game;
  application::Controller* controller = nullptr;

 private:
  void Launch(const std::map<std::string, int>& saved) {
    game = std::make_unique<testsupport::HeadlessGame>(options_);
    ASSERT_NE(game->engine, nullptr) << game->error;
    Storage::Bind(game->engine->scene().context().preferences);
    for (const auto& [key, value] : saved) Storage::SetInt(key, value);
    Storage::Save();
    ASSERT_TRUE(game->BuildScene());
    controller = application::Controller::Instance;
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU; }, 30));
    Frames(40);
  }
  LaunchOptions options_;
};

}  // namespace vok::testing
