// The revive screen on a real scene and tween manager, with a controller that records the state
// changes it is asked for, a counter with a fixed level progress, and the ad policy on a real
// stand-in network and SQLite store. Frames run as the main loop runs them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "core/text_node.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/io/json.h"
#include "engine/io/preferences.h"
#include "engine/text.h"
#include "engine/time.h"
#include "gameplay/counter.h"
#include "platform/ad.h"
#include "platform/ad_network.h"
#include "platform/internet.h"
#include "platform/remote.h"
#include "screens/revive.h"
#include "tests/core/nodes/scene_fixture.h"
#include "tests/screens/recording_controller.h"
#include "tests/support/temp_dir.h"

namespace vok::testing {

// Builds the revive screen by hand on a bare scene and steps it in sixtieths of a second. A test
// calls StartAds, then Offer, then mixes Run with button clicks and reads the recorded changes
// through States. Storage, Internet, Remote, Ad and Controller::Instance are shared by the whole
// process, so the fixture sets them up for each test and resets them afterwards. FixedCounter
// returns whatever progress a test sets, so no level has to be played.
class FixedCounter : public application::entities::Counter {
 public:
  float progress = 0;
  [[nodiscard]] float GetLevelProgress() const override { return progress; }
};

class ReviveFixture : public ::testing::Test, public SceneFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  ReviveFixture() {
    preferences_ = engine::Preferences::Open(folder_ / "prefs.sqlite3", nullptr);
    Storage::Bind(preferences_.get());
    platform::Internet::SetOverride("wifi");
    platform::Remote::Parameters::Default();
    Remote({});
    // The scene reads the same clock that Tick moves forward.
    context.time = &time;
    controller = &Add<RecordingController>("Controller");
    counter = &Add<FixedCounter>("Counter");
    controller->counter = counter;
    BuildScreen();
    // Has to follow BuildScreen, which sets revive. Taken earlier it would be null, and the
    // controller would record the screen as gone at every change.
    controller->watched = revive;
    controller->screens.revive = revive;
  }
  ~ReviveFixture() override {
    // The ad policy holds pointers to the network, the clock and the tweens, and a callback into
    // this fixture, so it lets go before any of them is destroyed.
    platform::Ad::Unbind();
    Storage::Bind(nullptr);
    platform::Internet::SetOverride("auto");
    platform::Remote::Parameters::Default();
    platform::Remote::ActivateDefaults("the test is over");
    application::Controller::Instance = nullptr;
    // Closed only after Storage has dropped its pointer to it.
    preferences_.reset();
  }

  // The remote values: a MEDIATION build whose videos wait for a load, with `overrides` on top.
  void Remote(const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> values{{"vendor", "MEDIATION"},
                                              {"ad_incentivized_display", "DISPLAY"},
                                              {"ad_incentivized_fetch", "FETCH_DYNAMIC"},
                                              {"ad_interstitial_display", "NONE"}};
    // An override replaces a base value with the same key or adds a new one. Everything is sent as
    // text, so "3" and "soon" take the same path to the screen.
    for (const auto& [key, value] : overrides) values[key] = value;
    engine::Json document = engine::Json::object();
    for (const auto& [key, value] : values) document[key] = value;
    platform::Remote::Activate(document.dump(), "the test");
  }

  // The ad network the revive button asks, scripted.
  void StartAds(platform::AdNetwork::Script script, float loadTime = 0.2f) {
    platform::AdNetwork::Config config;
    config.script = script;
    // With the default of 0.2 a video is ready after the half second some tests run first; a
    // longer time keeps it loading while the player taps.
    config.loadTime = loadTime;
    config.videoTime = 2;
    config.autoClose = 0.2f;
    network = std::make_unique<platform::AdNetwork>(config);
    // The network must exist by now, since only its bare pointer is passed on. The callback gives
    // unscaled time, which goes on while the game stands still behind a video.
    platform::Ad::Bind({network.get(), &time, &tweens, nullptr, [this] { return time.unscaledTime; }});
    platform::Ad::Connect();
  }

  // One frame of the main loop. At timeScale 0 deltaTime is 0, but unscaled time and the network
  // still move by a sixtieth, so a video can end and let the game go on. The tweens get both steps
  // for the same reason.
  void Tick() {
    time.unscaledDeltaTime = kFrame;
    time.deltaTime = kFrame * time.timeScale;
    time.unscaledTime += kFrame;
    if (network) network->Update(kFrame);
    scene.RunStarts();
    scene.RunUpdate();
    tweens.Update(time.deltaTime, kFrame);
    scene.RunLateUpdate();
    scene.EndFrame();
  }
  void Run(float seconds) {
    // Runs whole frames, so the time is rounded up, and adding floats may cost one frame more.
    // Checks around a moment therefore need a margin, such as 0.1 s on either side.
    for (float t = 0; t < seconds; t += kFrame) Tick();
  }
  // Shows the offer and returns once its show call has run.
  void Offer() {
    // One frame first, so that the components' starts have run before the screen is shown.
    Tick();
    revive->Show();
  }

  std::vector<State> States() const {
    std::vector<State> states;
    for (const auto& change : controller->changes) states.push_back(change.state);
    return states;
  }

  engine::Time time;
  RecordingController* controller = nullptr;
  FixedCounter* counter = nullptr;
  application::screens::Revive* revive = nullptr;
  // Null until StartAds; Tick then leaves the network out.
  std::unique_ptr<platform::AdNetwork> network;

 private:
  template <class T>
  T& AddUi(engine::GameObject& parent, const std::string& name) {
    auto object = std::make_unique<engine::GameObject>(name);
    object->AddRect();
    T& component = object->AddComponent<T>();
    // The parent takes ownership and the local pointer is empty afterwards. The component's
    // reference stays good, because the object itself does not move.
    parent.AddChild(std::move(object));
    return component;
  }
  vok::entities::Button& AddButton(engine::GameObject& parent, const std::string& name) {
    auto& button = AddUi<vok::entities::Button>(parent, name);
    button.gameObject().AddComponent<engine::CanvasGroup>();
    // Comes after the group is added, so that the button can find it.
    button.CacheComponents();
    return button;
  }
  void BuildScreen() {
    engine::GameObject& canvas = scene.Add(std::make_unique<engine::GameObject>("Canvas"));
    canvas.AddRect();
    revive = &AddUi<application::screens::Revive>(canvas, "Revive");
    engine::GameObject& root = revive->gameObject();
    revive->buttons.action = &AddButton(root, "Action");
    revive->buttons.close = &AddButton(root, "Close");
    // Wired by hand, so a test's OnPointerClick takes the same way into the screen as a tap.
    revive->buttons.action->pointerClick.AddListener([this] { revive->OnAction(); });
    revive->buttons.close->pointerClick.AddListener([this] { revive->OnClose(); });
    for (vok::entities::Text** text : {&revive->texts.decoration, &revive->texts.complete}) {
      *text = &AddUi<vok::entities::Text>(root, "Text");
      (*text)->gameObject().AddComponent<engine::Text>();
      (*text)->CacheComponents();
    }
    // The percent takes the place of ^1: a progress of 0.456 reads "45%".
    revive->texts.complete->parameter = "^1%";
    revive->decoration1 = &AddUi<Node>(root, "Rays");
    revive->decoration2 = &AddUi<Node>(root, "Countdown");
    // The tests read the countdown from this node through Node_Progress: 1 at the start of an
    // offer and 0 at its end.
    revive->decoration2->gameObject().AddComponent<engine::Image>().fill = engine::Image::Fill::RADIAL;
    revive->decoration2->CacheComponents();
  }

  // Declared before the preferences, so it is destroyed after them and the database is closed
  // first.
  testsupport::TempDir folder_{"revive"};
  std::unique_ptr<engine::Preferences> preferences_;
};

}  // namespace vok::testing
