// A moving decoration's spin: it turns on steadily, each two-second loop carrying on from where
// the last one ended, on a real scene with real tweens.
#include "gameplay/decoration_motion.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "tests/core/nodes/scene_fixture.h"

namespace {

using vok::application::entities::DecorationMotion;

class SpinningBlock : public ::testing::Test, public vok::testing::SceneFixture {};

TEST_F(SpinningBlock, TurnsOnSteadilyAcrossLoopsInsteadOfSnappingBack) {
  DecorationMotion& block = Add<DecorationMotion>("Spinner");
  block.autocreate = true;
  Frame();
  block.node.rotate = {0, 1, 0};  // half a turn about y every 2 s
  block.DoRotate();
  // The block's local x axis: a half turn every two seconds has it pointing at angle -90 t
  // degrees about y after t seconds; a restarting loop would be back at -90 after three.
  const engine::Vec3 everySecond[] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
  int second = 0;
  for (const engine::Vec3& expected : everySecond) {
    for (int frame = 0; frame < 60; ++frame) Frame();
    ++second;
    const engine::Vec3 axis = block.transform().localRotation * engine::Vec3{1, 0, 0};
    EXPECT_NEAR(axis.x, expected.x, 0.1f) << second << " s";
    EXPECT_NEAR(axis.z, expected.z, 0.1f) << second << " s";
  }
}

}  // namespace
