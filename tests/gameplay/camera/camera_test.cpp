// The main camera on a real headless engine: speed per physics step, resets, the finish line.
#include <gtest/gtest.h>

#include "../ball/ball_scene.h"
#include "core/node.h"

namespace {

using balltest::BallScene;
using balltest::State;

// One physics step covers 2.16 / 50 = 0.043 units, so the 0.05 tolerance lets the count be off by
// one step but not by two.
TEST(MainCamera, SpeedOneMoves216UnitsASecond) {
  BallScene s;
  const float z0 = s.camera().transform().position().z;
  s.camera().SetSpeed(1);
  s.Frames(60);  // one second: 50 physics steps
  EXPECT_NEAR(s.camera().transform().position().z - z0, 2.16f, 0.05f);
  EXPECT_FLOAT_EQ(s.camera().speed.z, 2.16f);
}

struct ResetCase {
  const char* name;
  // A plain function pointer is enough, as the lambdas passed in capture nothing.
  void (*reset)(vok::application::entities::MainCamera&);
};

class CameraReset : public testing::TestWithParam<ResetCase> {};

// Camera and ball are first moved off their places, so a reset that did nothing would fail.
// `start` is copied before that movement.
TEST_P(CameraReset, PutsTheCameraAtItsStartAndTheBallOnTheStartLine) {
  BallScene s;
  const engine::Vec3 start = s.camera().initPos;
  s.camera().SetSpeed(2);
  s.ball().transform().SetPosition({1.5f, 0.35f, 4});
  s.Frames(30);
  GetParam().reset(s.camera());
  s.Frames(1);
  EXPECT_NEAR(glm::distance(s.camera().transform().position(), start), 0, 1e-3f);
  EXPECT_EQ(s.camera().speed.z, 0);
  EXPECT_NEAR(s.ball().transform().position().x, 0, 0.05f);
  EXPECT_NEAR(s.ball().transform().position().z, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraReset,
                         testing::Values(ResetCase{"Menu", [](auto& c) { c.OnMenu(); }},
                                         ResetCase{"Prepare", [](auto& c) { c.OnPrepare(); }},
                                         ResetCase{"Finish", [](auto& c) { c.OnFinish(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainCamera, PassingTheFinishLineCompletesOnlyInGame) {
  // The REVIVE pass is the contrast: the same line is passed at the same speed, and the state must
  // stay as it was.
  for (const State state : {State::GAME, State::REVIVE}) {
    BallScene s;
    auto line = std::make_unique<engine::GameObject>("finish");
    // The line lies one unit ahead, while 60 frames at speed 1 cover about 2.16 units, so the
    // camera surely passes it.
    line->transform().localPosition = {0, 0, s.camera().initPos.z + 1};
    auto& node = line->AddComponent<vok::Node>();
    node.autocreate = true;
    s.engine->scene().Add(std::move(line));
    s.camera().finishLine = &node;
    // Writing the field directly runs no state hook, so the speed has to be set by hand on the
    // next line.
    s.controller->state = state;
    s.camera().SetSpeed(1);
    s.Frames(60);
    if (state == State::GAME) {
      EXPECT_EQ(s.controller->state, State::COMPLETE);
      EXPECT_EQ(s.camera().speed.z, 0) << "the camera stops on the line";
    } else {
      EXPECT_EQ(s.controller->state, State::REVIVE);
    }
  }
}

TEST(MainCamera, DragsTheGroundAlongJustBehindIt) {
  BallScene s;
  s.camera().SetSpeed(3);
  s.Frames(45);
  // ASSERT ends the test here on a null floor, before the next line would dereference it.
  ASSERT_NE(s.camera().floor, nullptr);
  EXPECT_NEAR(s.camera().floor->transform().position().z, s.camera().transform().position().z - 2, 1e-3f);
}

}  // namespace
