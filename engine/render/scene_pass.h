// ScenePass: the 3D game as one camera sees it: a shadow map from the light, then every mesh
// lit and fogged in instanced runs (one draw per mesh and picture), then the trails.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/mesh_geometry.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/trail_builder.h"

namespace engine {

class TextureCache;

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;  // GL pixels, origin bottom-left
};

struct LightSettings {
  Vec3 direction{0.45f, -1.0f, 0.35f};  // where the light travels
  Color color{0.70f, 0.68f, 0.64f, 1};
  Color ambient{0.38f, 0.40f, 0.46f, 1};
  float shadowDistance = 70;  // world units of view that get shadows
  int shadowMapSize = 2048;
};

class ScenePass {
 public:
  ScenePass(bool gles, TextureCache& textures);
  ~ScenePass();
  [[nodiscard]] bool ok() const { return ok_; }

  // Draws into the bound framebuffer's viewport; restores it there after the shadow pass.
  void Draw(const Camera& camera, const std::vector<MeshRenderer*>& meshes,
            const std::vector<TrailRenderer*>& trails, const Viewport& viewport, GLuint targetFramebuffer,
            double now);

  LightSettings light;
  [[nodiscard]] int drawCalls() const { return drawCalls_; }

 private:
  struct Run {
    Mesh mesh;
    GLuint texture;
    size_t first, count;
  };
  void Collect(const std::vector<MeshRenderer*>& meshes);
  void DrawShadowMap(const ShadowFrame& frame);
  void DrawTrails(const std::vector<TrailRenderer*>& trails, const Mat4& viewProj, Vec3 eye,
                  const Camera& camera, double now);

  TextureCache& textures_;
  bool ok_ = false;
  GlProgram lit_, shadow_, trail_;
  std::array<std::unique_ptr<GpuMesh>, kMeshCount> meshes_;
  GLuint instanceBuffer_ = 0, trailBuffer_ = 0, trailVao_ = 0;
  size_t instanceCapacity_ = 0, trailCapacity_ = 0;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
  int shadowSize_ = 0;
  int drawCalls_ = 0;

  // Kept between frames so a warm frame allocates nothing.
  struct Keyed {
    std::uint64_t key;
    std::uint32_t order;  // of gathering, for equal keys
    MeshInstance instance;
  };
  std::vector<Keyed> keyed_;
  std::vector<MeshInstance> instances_;  // all, sorted into runs, casters first within a mesh
  std::vector<Run> runs_;
  std::vector<Run> casterRuns_;
  std::vector<MeshInstance> casters_;
  std::vector<TrailVertex> trailVertices_;
};

}  // namespace engine
