// Mesh generators. Faces carry their own vertices so normals stay sharp on the cube and the
// cylinder's caps; the sphere is a latitude-longitude grid whose uv wraps a skin picture once.
#include "engine/render/mesh_geometry.h"

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// right and up are half-edges, so the face is twice as long as each. Their cross product must
// point outwards: it gives the normal, and the winding follows from it.
void AddQuad(MeshGeometry& g, Vec3 center, Vec3 right, Vec3 up) {
  // right x up points out of the face, so (-r-u, r-u, r+u, -r+u) winds counter-clockwise.
  const Vec3 n = glm::normalize(glm::cross(right, up));
  // Indices are relative to the vertices already present, which lets several quads share one mesh.
  // The sixth cube face starts at 20 and adds 20, 21, 22, 20, 22, 23.
  const auto base = static_cast<std::uint16_t>(g.vertices.size());
  g.vertices.push_back({center - right - up, n, {0, 0}});
  g.vertices.push_back({center + right - up, n, {1, 0}});
  g.vertices.push_back({center + right + up, n, {1, 1}});
  g.vertices.push_back({center - right + up, n, {0, 1}});
  for (const int i : {0, 1, 2, 0, 2, 3}) g.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshGeometry Cube() {
  MeshGeometry g;
  const float h = 0.5f;
  AddQuad(g, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
  AddQuad(g, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
  AddQuad(g, {0, h, 0}, {h, 0, 0}, {0, 0, -h});
  AddQuad(g, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
  AddQuad(g, {0, 0, h}, {h, 0, 0}, {0, h, 0});
  AddQuad(g, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
  return g;
}

// The grid has 33 x 21 = 693 vertices, well within 16-bit indices. The first and last columns
// share positions but have u = 0 and u = 1; sharing one column would squeeze the whole picture
// backwards into the last slice.
MeshGeometry Sphere() {
  MeshGeometry g;
  const int slices = 32, stacks = 20;
  const float r = 0.5f;
  for (int j = 0; j <= stacks; ++j) {
    const float v = static_cast<float>(j) / stacks;
    const float phi = v * glm::pi<float>();  // 0 at the bottom pole
    for (int i = 0; i <= slices; ++i) {
      const float u = static_cast<float>(i) / slices;
      const float theta = u * glm::two_pi<float>();
      // At u = 0 this points to -z and at u = 0.25 to -x, so u runs rightwards seen from outside
      // in right-handed axes, which the index order below relies on.
      const Vec3 n{-std::sin(phi) * std::sin(theta), -std::cos(phi), -std::sin(phi) * std::cos(theta)};
      g.vertices.push_back({n * r, n, {u, v}});
    }
  }
  const int row = slices + 1;
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      // a is the lower left corner of a cell and b the one above it. At the poles one of the two
      // triangles shrinks to nothing, which draws no pixels.
      const int a = j * row + i, b = a + row;
      for (const int k : {a, a + 1, b, a + 1, b + 1, b}) g.indices.push_back(static_cast<std::uint16_t>(k));
    }
  return g;
}

MeshGeometry Cylinder() {
  MeshGeometry g;
  const int slices = 32;
  const float r = 0.5f, h = 1.0f;
  // Vertices go in bottom and top pairs, so pair i starts at index 2 * i. The 33rd pair closes the
  // seam with u = 1.
  for (int i = 0; i <= slices; ++i) {
    const float u = static_cast<float>(i) / slices;
    const float a = u * glm::two_pi<float>();
    const Vec3 n{std::sin(a), 0, std::cos(a)};
    g.vertices.push_back({n * r + Vec3(0, -h, 0), n, {u, 0}});
    g.vertices.push_back({n * r + Vec3(0, h, 0), n, {u, 1}});
  }
  for (int i = 0; i < slices; ++i) {
    const int a = 2 * i;
    for (const int k : {a, a + 2, a + 1, a + 1, a + 2, a + 3})
      g.indices.push_back(static_cast<std::uint16_t>(k));
  }
  // Each cap repeats the rim with a vertical normal. The side uses 66 vertices and each cap 34, so
  // the centres sit at 66 and 100.
  for (const float side : {1.0f, -1.0f}) {
    const auto center = static_cast<std::uint16_t>(g.vertices.size());
    const Vec3 n{0, side, 0};
    g.vertices.push_back({{0, side * h, 0}, n, {0.5f, 0.5f}});
    for (int i = 0; i <= slices; ++i) {
      const float a = static_cast<float>(i) / slices * glm::two_pi<float>();
      g.vertices.push_back({{std::sin(a) * r, side * h, std::cos(a) * r},
                            n,
                            {0.5f + std::sin(a) / 2, 0.5f + std::cos(a) / 2}});
    }
    for (int i = 0; i < slices; ++i) {
      const auto a = static_cast<std::uint16_t>(center + 1 + i);
      const auto b = static_cast<std::uint16_t>(a + 1);
      // Going round in +a turns counter-clockwise seen from +y.
      if (side > 0) {
        for (const auto k : {center, a, b}) g.indices.push_back(k);
      } else {
        for (const auto k : {center, b, a}) g.indices.push_back(k);
      }
    }
  }
  return g;
}

MeshGeometry Plane() {
  MeshGeometry g;
  AddQuad(g, {0, 0, 0}, {5, 0, 0}, {0, 0, -5});
  return g;
}

MeshGeometry Quad() {
  MeshGeometry g;
  // right points to -x so that the normal, right x up, faces -z. That puts u = 0 at +x, and the
  // flip below moves it to -x.
  AddQuad(g, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});
  // Seen from the front (-z) the picture must read left to right.
  for (auto& v : g.vertices) v.uv.x = 1 - v.uv.x;
  return g;
}

}  // namespace

MeshGeometry BuildMeshGeometry(Mesh mesh) {
  switch (mesh) {
    case Mesh::CUBE:
      return Cube();
    case Mesh::SPHERE:
      return Sphere();
    case Mesh::CYLINDER:
      return Cylinder();
    case Mesh::PLANE:
      return Plane();
    case Mesh::QUAD:
      return Quad();
  }
  // Reached only by a value outside the enum; the caller still gets a drawable mesh.
  return Cube();
}

}  // namespace engine
