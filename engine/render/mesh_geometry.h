// The built-in meshes as vertex data, made in code. Sizes follow the usual game-engine
// primitives, so scene values carry over: cube 1 x 1 x 1, sphere 1 across, cylinder 1 across and
// 2 tall along y, plane 10 x 10 in x-z facing +y, quad 1 x 1 in x-y facing -z; all centred.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/mesh_renderer.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Triangles wind counter-clockwise seen from outside in right-handed axes.
struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

[[nodiscard]] MeshGeometry BuildMeshGeometry(Mesh mesh);
inline constexpr int kMeshCount = 5;

}  // namespace engine
