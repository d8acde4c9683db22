// GL ES 3.0 has no base-instance draw, so each run of instances re-points the instance
// attributes at its offset; that is a few calls per run and runs are few.
#include "engine/render/gpu_mesh.h"

#include "engine/render/mesh_geometry.h"

namespace engine {

// The vertex array records the mesh's own attributes (0 to 2) and its index buffer once.
// Attributes 3 to 8 are only enabled here; they have no source until DrawInstances points them at
// an instance buffer.
GpuMesh::GpuMesh(Mesh mesh) {
  const MeshGeometry g = BuildMeshGeometry(mesh);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(MeshVertex)),
               g.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint16_t)),
               g.indices.data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<GLsizei>(g.indices.size());
  // A divisor of 1 advances these attributes once per instance instead of once per vertex.
  for (GLuint loc = 3; loc <= 8; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // The index buffer binding belongs to the vertex array, so it must still be bound when the array
  // is released.
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::DrawInstances(GLuint instanceBuffer, size_t first, size_t count) const {
  if (count == 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A MeshInstance is 24 floats, 96 bytes. With first = 10 the base is 960, model column 2 starts
  // at 992, color at 1024 and params at 1040.
  const size_t base = first * sizeof(MeshInstance);
  const auto at = [&](size_t field) { return reinterpret_cast<void*>(base + field); };
  // A mat4 attribute takes four locations, one per column. Each pointer call captures the buffer
  // bound to GL_ARRAY_BUFFER at that moment, so instanceBuffer has to be bound first.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), at(offsetof(MeshInstance, params)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace engine
