// GpuMesh: one built-in mesh uploaded to GL, drawn instanced: per-instance model matrix,
// colour and material values come from a shared instance buffer at a given byte offset.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/mesh_renderer.h"

namespace engine {

// One instance as the lit and shadow programs read it (attribute locations 3..8).
struct MeshInstance {
  float model[16];
  float color[4];
  float params[4];  // pattern, emission, receives shadows, textured
};

class GpuMesh {
 public:
  explicit GpuMesh(Mesh mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws `count` instances starting at instance `first` of the bound-to-be instance buffer.
  void DrawInstances(GLuint instanceBuffer, size_t first, size_t count) const;

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace engine
