// A headless engine holding the ball, camera and steering as the game builds them, under a
// controller whose state handlers only record (and pass on the hooks these tests are about),
// a counter that records what it is told, and a floor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/launch_options.h"
#include "core/storage.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "flow/game_flow.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control.h"
#include "gameplay/counter.h"
#include "scene/scene_builder.h"

namespace balltest {

using vok::application::Controller;
using State = Controller::State;

// Each overridden state hook appends to `entered`, so the vector holds the states in the order
// they were entered. Only a loss and a game start go on to the control, character and camera. For
// the other states a test calls the entity's own hook.
class RecordingController : public Controller {
 public:
  RecordingController() { flow = std::make_unique<vok::application::GameFlow>(*this); }
  std::vector<State> entered;
  // Uses control, character and cameras.main without a null check, so a loss may be entered only
  // after the ball has been built. The state is recorded before any of the three reacts.
  void OnLose(int) override {
    entered.push_back(State::LOSE);
    control->OnLose();
    character->OnLose();
    cameras.main->OnLost();
  }
  void OnComplete(int) override { entered.push_back(State::COMPLETE); }
  void OnMenu(int) override { entered.push_back(State::MENU); }
  void OnPrepare(int) override { entered.push_back(State::PREPARE); }
  void OnGame(int) override {
    entered.push_back(State::GAME);
    control->OnGame();
  }
  void UpdateStates() override {}

 protected:
  void OnStart() override {}  // no start-up: the tests set the scene up
};

class RecordingCounter : public vok::application::entities::Counter {
 public:
  std::vector<std::string> fails;
  std::vector<int> progress;
  int score = 0;
  // The view is copied into a string, so the cause stays readable after the caller's buffer is
  // gone.
  void OnTimeFail(std::string_view broken) override { fails.emplace_back(broken); }
  // Repeated values are kept too, so the size of `progress` counts the reports.
  bool OnProgress(int v) override {
    progress.push_back(v);
    return false;
  }
  void OnScore(int v) override { score += v; }
};

// Owns the engine, whose scene owns the game objects; `controller` and `counter` merely point into
// them and die with the engine. The storage binding is global, so keep just one BallScene alive at
// a time: the first one destroyed would unbind it for the other.
struct BallScene {
  std::unique_ptr<engine::Engine> engine;
  RecordingController* controller = nullptr;
  RecordingCounter* counter = nullptr;

  BallScene() {
    engine::EngineConfig config;
    config.headless = true;
    config.contentRoot = std::string(QUIFFLE_SOURCE_DIR) + "/content";
    std::string error;
    engine = engine::Engine::Create(config, &error);
    vok::Storage::Bind(engine->context().preferences);
    engine::Scene& scene = engine->scene();

    auto controllerObject = std::make_unique<engine::GameObject>("Controller");
    controller = &controllerObject->AddComponent<RecordingController>();
    controller->autocreate = true;

    auto counterObject = std::make_unique<engine::GameObject>("Counter");
    counter = &counterObject->AddComponent<RecordingCounter>();
    counter->autocreate = true;
    scene.Add(std::move(counterObject));
    // The counter is attached before the builder gets the controller below.
    controller->counter = counter;

    auto canvas = std::make_unique<engine::GameObject>("Canvas");
    canvas->AddRect();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject& canvasRef = scene.Add(std::move(canvas));

    const vok::LaunchOptions options;
    vok::scene::SceneBuilder builder{scene, options, *controller, {&canvasRef, nullptr}, {}};
    vok::scene::BuildBall(builder);
    // The box is one unit high and centred at y = -0.5, so its top lies at y = 0. Along z it
    // reaches from -30 to 70, which limits how far a test can roll the ball.
    AddBox("floor", {0, -0.5f, 20}, {20, 1, 100}, 0);
    // The controller joins the scene last, after the counter, canvas, ball and floor. Moving the
    // unique_ptr leaves the object where it is, so the pointer taken earlier stays valid.
    scene.Add(std::move(controllerObject));
    // One frame runs before the ball is created and reset, so a test starts one frame in with a
    // freshly reset ball.
    Frames(1);
    ball().Create(true);
    ball().Reset();
  }
  // The destructor body runs before the `engine` member is destroyed, so the storage lets go of
  // the preferences while they still exist.
  ~BallScene() { vok::Storage::Bind(nullptr); }

  // Everything is set before the object enters the scene. The scene owns the box; the returned
  // reference is only for further changes.
  engine::GameObject& AddBox(std::string name, engine::Vec3 at, engine::Vec3 size, int layer,
                             bool trigger = false) {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    object->transform().localPosition = at;
    object->layer = layer;
    auto& box = object->AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return engine->scene().Add(std::move(object));
  }

  vok::application::entities::Character& ball() const { return *controller->character; }
  vok::application::entities::MainCamera& camera() const { return *controller->cameras.main; }
  vok::application::entities::Control& control() const { return *controller->control; }
  engine::Input& input() const { return engine->input(); }

  // A frame is 1/60 s but a physics step is 1/50 s, so a single frame may pass without a step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  // Frames until `done` holds, at most `seconds` of game time; whether it came to hold.
  template <class F>
  bool FramesUntil(F done, float seconds) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // count is cut to a whole number: 0.5 s gives 30 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      engine->Frame();
    }
    return done();
  }
};

}  // namespace balltest
