// Shadow fitting and trail upkeep: the math that decides where shadows can fall and what the
// ball leaves behind, checked without a GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/shadow_fit.h"
#include "engine/render/trail_builder.h"

namespace engine {
namespace {

Mat4 CameraAt(Vec3 position, float pitchDegrees) {
  return glm::translate(Mat4(1), position) *
         glm::mat4_cast(glm::angleAxis(glm::radians(pitchDegrees), Vec3(1, 0, 0)));
}

const Vec3 kLight{0.45f, -1, 0.35f};

TEST(ShadowFit, EveryCornerOfTheViewSliceLiesInsideTheLightBox) {
  for (const float pitch : {0.0f, 30.0f, 60.0f}) {
    const auto corners = FrustumCorners(CameraAt({0, 6, -7}, pitch), 60, 0.5625f, 0.3f, 50);
    const ShadowFrame f = FitShadowFrame(corners, kLight, 2048, 30);
    for (const Vec3& c : corners) {
      const Vec4 p = f.viewProjection * Vec4(c, 1);
      for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(p[i] / p.w), 1.0001f) << "pitch " << pitch << " axis " << i;
    }
  }
}

TEST(ShadowFit, CasterAboveTheSliceTowardsTheLightIsStillInside) {
  const auto corners = FrustumCorners(CameraAt({0, 2, 0}, 10), 60, 0.5625f, 0.3f, 20);
  const ShadowFrame f = FitShadowFrame(corners, kLight, 2048, 30);
  // A block 15 units up the light ray from the ground in view.
  const Vec3 ground{0, 0, 10};
  const Vec3 caster = ground - glm::normalize(kLight) * 15.0f;
  const Vec4 p = f.viewProjection * Vec4(caster, 1);
  EXPECT_LE(std::abs(p.z / p.w), 1.0f);
}

TEST(ShadowFit, GlidingCameraMovesTheBoxByWholeTexels) {
  // A world point must keep its sub-texel position, or shadow edges shimmer as the camera moves.
  const int size = 1024;
  const Vec3 point{1.3f, 0, 12.7f};
  const auto texelOf = [&](float z) {
    const auto corners = FrustumCorners(CameraAt({0, 6, z}, 30), 60, 0.5625f, 0.3f, 40);
    const Vec4 p = FitShadowFrame(corners, kLight, size, 30).viewProjection * Vec4(point, 1);
    return (Vec2(p) * 0.5f + 0.5f) * static_cast<float>(size);
  };
  const Vec2 a = texelOf(0), b = texelOf(0.137f);
  for (int i = 0; i < 2; ++i) {
    const float moved = b[i] - a[i];
    EXPECT_NEAR(moved, std::round(moved), 0.02f) << "axis " << i;
  }
}

TEST(Trail, KeepsPointsForItsLifetimeOnly) {
  TrailRenderer trail;
  trail.time = 0.5f;
  for (int i = 0; i <= 60; ++i) UpdateTrailPoints(trail, {0, 0, i * 0.2f}, i / 60.0);
  ASSERT_FALSE(trail.points.empty());
  EXPECT_LE(1.0 - trail.points.front().born, 0.5 + 1e-9);
  EXPECT_EQ(trail.points.back().position, Vec3(0, 0, 12));  // the head sits on the object
  // Expired points leave from the oldest end only: what is left runs oldest to newest, each
  // where the object was at that moment.
  for (size_t i = 0; i < trail.points.size(); ++i) {
    EXPECT_NEAR(trail.points[i].position.z, trail.points[i].born * 60 * 0.2, 1e-4) << "point " << i;
    if (i > 0) {
      EXPECT_GT(trail.points[i].born, trail.points[i - 1].born) << "point " << i;
    }
  }
}

TEST(Trail, StandingStillAddsNoPointsAndStoppingEmissionLetsItFade) {
  TrailRenderer trail;
  trail.time = 0.5f;
  for (int i = 0; i < 30; ++i) UpdateTrailPoints(trail, {1, 0, 1}, i / 60.0);
  EXPECT_LE(trail.points.size(), 2u);
  trail.emitting = false;
  // The first point has expired by now; the head, last moved at 29/60 s, has not.
  UpdateTrailPoints(trail, {5, 0, 5}, 0.7);
  ASSERT_EQ(trail.points.size(), 1u);
  EXPECT_DOUBLE_EQ(trail.points.front().born, 29 / 60.0);
  UpdateTrailPoints(trail, {5, 0, 5}, 2.0);
  EXPECT_TRUE(trail.points.empty());
}

TEST(Trail, RibbonFadesTowardsTheOldestPointAndFacesTheCamera) {
  TrailRenderer trail;
  trail.time = 1;
  trail.width = 0.4f;
  for (int i = 0; i < 5; ++i) UpdateTrailPoints(trail, {0, 0, i * 1.0f}, i * 0.2);
  std::vector<TrailVertex> ribbon;
  BuildTrailRibbon(trail, {0, 10, 0}, 0.8, ribbon);
  ASSERT_EQ(ribbon.size(), (trail.points.size() - 1) * 6);
  EXPECT_LT(ribbon.front().color.a, ribbon.back().color.a);
  // Seen from above, the ribbon spreads sideways in x, not up towards the camera.
  for (const TrailVertex& v : ribbon) EXPECT_NEAR(v.position.y, 0, 1e-4);
  EXPECT_GT(std::abs(ribbon.back().position.x), 0.1f);
}

TEST(Trail, OnePointMakesNoRibbon) {
  TrailRenderer trail;
  UpdateTrailPoints(trail, {0, 0, 0}, 0);
  std::vector<TrailVertex> ribbon;
  BuildTrailRibbon(trail, {0, 5, -5}, 0, ribbon);
  EXPECT_TRUE(ribbon.empty());
}

}  // namespace
}  // namespace engine
