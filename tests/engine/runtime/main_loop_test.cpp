// The main loop, headless: the order of a frame's hooks, whole physics steps from the accumulator
// with a capped catch-up, time scale, and the frame tail running last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "engine/tween/tween_manager.h"

namespace {

// Steps a headless Engine one Frame at a time and checks the result through its clock, its scene
// and a log. Hooks appends a word for each callback, and the tween callback and the scene's
// frameTail write to the same log, so the order across subsystems shows as one list. Hooks holds
// the log by pointer, so the log must be alive whenever a frame runs.
struct Hooks : engine::Behaviour {
  std::vector<std::string>* log;
  int fixedSteps = 0;
  explicit Hooks(std::vector<std::string>* l) : log(l) {}
  void Start() override { log->push_back("start"); }
  void FixedUpdate() override {
    ++fixedSteps;
    log->push_back("fixed");
  }
  void Update() override { log->push_back("update"); }
  void LateUpdate() override { log->push_back("late"); }
};

std::unique_ptr<engine::Engine> Headless() {
  engine::EngineConfig config;
  config.headless = true;
  std::string error;
  auto e = engine::Engine::Create(config, &error);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  EXPECT_NE(e, nullptr) << error;
  return e;
}

TEST(MainLoop, AFrameRunsItsHooksInOrderWithTheTailLast) {
  auto engine = Headless();
  std::vector<std::string> log;
  auto object = std::make_unique<engine::GameObject>("hooks");
  object->AddComponent<Hooks>(&log);
  engine->scene().Add(std::move(object));
  auto seq = engine->context().tweens->Sequence();
  // The callback sits at time zero of its sequence, so it fires in the first frame and is missing
  // from the second.
  seq.AppendCallback([&] { log.push_back("tween"); });
  engine->scene().frameTail = [&] { log.push_back("tail"); };
  engine->Frame();
  // 1/60 s is less than one 0.02 s physics step: none runs in the first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "tween", "late", "tail"}));
  log.clear();
  engine->Frame();
  // Two frames make 0.0333 s, enough for one 0.02 s step with 0.0133 s left over. Start does not
  // run again.
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "update", "late", "tail"}));
  EXPECT_EQ(engine->time().frameCount, 2);
}

TEST(MainLoop, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto engine = Headless();
  std::vector<std::string> log;
  auto object = std::make_unique<engine::GameObject>("hooks");
  auto& hooks = object->AddComponent<Hooks>(&log);
  engine->scene().Add(std::move(object));
  for (int i = 0; i < 60; ++i) engine->Frame();  // one second
  EXPECT_EQ(hooks.fixedSteps, 50);
  EXPECT_NEAR(engine->time().time, 1.0, 1e-6);
  // Physics steps follow scaled time, so the count stays at 1 / 0.02 = 50 while unscaledTime runs
  // on to 2 s.
  engine->time().timeScale = 0;
  for (int i = 0; i < 60; ++i) engine->Frame();
  EXPECT_EQ(hooks.fixedSteps, 50);
  EXPECT_NEAR(engine->time().time, 1.0, 1e-6);
  EXPECT_NEAR(engine->time().unscaledTime, 2.0, 1e-6);
}

TEST(MainLoop, ObjectsDestroyedInAFrameAreGoneAfterIt) {
  auto engine = Headless();
  auto& object = engine->scene().Add(std::make_unique<engine::GameObject>("doomed"));
  engine->scene().Destroy(object);
  // Destroy defers the removal: the object can still be found until the frame has run.
  EXPECT_NE(engine->scene().Find("doomed"), nullptr);
  engine->Frame();
  EXPECT_EQ(engine->scene().Find("doomed"), nullptr);
}

TEST(MainLoop, AnUnwritableDataFolderIsAnErrorNotACrash) {
  engine::EngineConfig config;
  // Linux's /proc refuses new folders even to root, so this fails whichever user runs the test.
  config.dataDir = "/proc/quiffle-cannot-write-here";
  std::string error;
  EXPECT_EQ(engine::Engine::Create(config, &error), nullptr);
  EXPECT_NE(error.find("preferences"), std::string::npos) << error;
}

}  // namespace
