// Built-in meshes: faces must point outwards (culling and lighting depend on it), normals be
// unit length and sizes match the usual primitives that scene values assume.
#include "engine/render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct MeshCase {
  const char* name;
  Mesh mesh;
  Vec3 size;  // bounding box
};

class BuiltInMesh : public testing::TestWithParam<MeshCase> {};

TEST_P(BuiltInMesh, HasTheExpectedBoundsAroundTheOrigin) {
  const MeshGeometry g = BuildMeshGeometry(GetParam().mesh);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : g.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  const Vec3 size = hi - lo;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(size[i], GetParam().size[i], 1e-3) << "axis " << i;
    EXPECT_NEAR(lo[i] + hi[i], 0, 1e-3) << "axis " << i;
  }
}

TEST_P(BuiltInMesh, EveryTriangleWindsCounterClockwiseAroundItsOutwardNormal) {
  const MeshGeometry g = BuildMeshGeometry(GetParam().mesh);
  ASSERT_EQ(g.indices.size() % 3, 0u);
  ASSERT_FALSE(g.indices.empty());
  for (size_t i = 0; i < g.indices.size(); i += 3) {
    const MeshVertex& a = g.vertices.at(g.indices[i]);
    const MeshVertex& b = g.vertices.at(g.indices[i + 1]);
    const MeshVertex& c = g.vertices.at(g.indices[i + 2]);
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-9f) continue;  // pole slivers of the sphere
    const Vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
    ASSERT_GT(glm::dot(face, normal), 0) << "triangle " << i / 3;
    ASSERT_NEAR(glm::length(a.normal), 1, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, BuiltInMesh,
                         testing::Values(MeshCase{"Cube", Mesh::CUBE, {1, 1, 1}},
                                         MeshCase{"Sphere", Mesh::SPHERE, {1, 1, 1}},
                                         MeshCase{"Cylinder", Mesh::CYLINDER, {1, 2, 1}},
                                         MeshCase{"Plane", Mesh::PLANE, {10, 0, 10}},
                                         MeshCase{"Quad", Mesh::QUAD, {1, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInMesh, PlaneFacesUpAndQuadFacesTheCameraLookingAlongZ) {
  EXPECT_EQ(BuildMeshGeometry(Mesh::PLANE).vertices.front().normal, Vec3(0, 1, 0));
  EXPECT_EQ(BuildMeshGeometry(Mesh::QUAD).vertices.front().normal, Vec3(0, 0, -1));
}

TEST(BuiltInMesh, QuadPictureReadsLeftToRightSeenFromItsFront) {
  // Seen from -z with +x to the right, u must grow with x.
  for (const MeshVertex& v : BuildMeshGeometry(Mesh::QUAD).vertices)
    EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-5);
}

}  // namespace
}  // namespace engine
