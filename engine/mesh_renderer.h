// MeshRenderer: draws one of the built-in meshes at its object's transform with its materials.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/material.h"

namespace engine {

enum class Mesh { CUBE = 0, SPHERE = 1, CYLINDER = 2, PLANE = 3, QUAD = 4 };

class MeshRenderer final : public Component {
 public:
  Mesh mesh = Mesh::CUBE;
  std::vector<Material> materials{Material{}};
  bool castShadows = true;
  bool receiveShadows = true;
  bool enabled = true;

  [[nodiscard]] Material& material() { return materials.front(); }
};

}  // namespace engine
