// The 3D pass. Instances are sorted by (mesh, picture) so that hundreds of blocks collapse into
// a handful of instanced draws; colour, marks and glow travel per instance, not per draw.
#include "engine/render/scene_pass.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/game_object.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

// Uses position and rotation only, leaving scale out so that it cannot stretch the view. Draw
// inverts this matrix for the view and also takes the shadow frustum's corners from it.
Mat4 CameraWorld(const Camera& camera) {
  const Transform& t = camera.transform();
  return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
}

Mat4 Projection(const Camera& camera, float aspect) {
  // The limits keep the depth range from collapsing: near 0 and far 0 become 0.01 and 0.02. The
  // _NO variants below map depth to -1..1, as GL expects.
  const float nearClip = std::max(camera.nearClip, 0.01f);
  const float farClip = std::max(camera.farClip, nearClip + 0.01f);
  // The camera looks along +z with +x to the right: a left-handed view.
  if (camera.orthographic) {
    // The size is half the view's height: 5 with an aspect of 2 shows 10 units by 20.
    const float h = camera.orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearClip,
                               farClip);
}

// Leaves the buffer bound, which the callers' glBufferSubData calls depend on. Growing discards
// the old contents, so callers upload everything afterwards. Doubling keeps reallocations rare: a
// capacity of 1000 grows to 2000 for 1100 bytes, but to 5000 for 5000.
void EnsureBuffer(GLuint buffer, size_t bytes, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
}

void SetVec3(GLint at, const Color& c) {
  glUniform3f(at, c.r, c.g, c.b);
}

}  // namespace

ScenePass::ScenePass(bool gles, TextureCache& textures) : textures_(textures) {
  // The chain stops at the first program that fails, so later ones are then neither built nor
  // logged. Draw does nothing unless all three are ready.
  ok_ = lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, gles) &&
        shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles) &&
        trail_.Build("trail", shaders::kTrailVertex, shaders::kTrailFragment, gles);
  // The enum value is the array index here and in the draw loops, so Mesh values must run from 0
  // to kMeshCount - 1 without gaps.
  for (int i = 0; i < kMeshCount; ++i) meshes_[i] = std::make_unique<GpuMesh>(static_cast<Mesh>(i));
  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &trailBuffer_);
  glGenVertexArrays(1, &trailVao_);
  // The vertex array remembers the buffer by name, so these pointers stay valid when EnsureBuffer
  // later gives the same buffer new storage.
  glBindVertexArray(trailVao_);
  glBindBuffer(GL_ARRAY_BUFFER, trailBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                        reinterpret_cast<void*>(offsetof(TrailVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                        reinterpret_cast<void*>(offsetof(TrailVertex, color)));
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &trailBuffer_);
  glDeleteVertexArrays(1, &trailVao_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Turns the renderers into sorted instances, then into runs that each become one instanced draw,
// and uploads the result. It leaves drawn and caster runs that index the same buffer.
void ScenePass::Collect(const std::vector<MeshRenderer*>& meshes) {
  keyed_.clear();
  for (const MeshRenderer* r : meshes) {
    // Only the first material counts. With none, a default Material is used, and the reference
    // keeps that temporary alive for the loop body.
    const Material& m = r->materials.empty() ? Material{} : r->materials.front();
    const GLuint texture = m.texture.empty() ? 0 : textures_.Get(m.texture);
    // The key holds the mesh from bit 40 up, the texture in bits 1 to 32 and "casts no shadow" in
    // bit 0. Texture 5 gives low bits 10 for a caster and 11 otherwise, so sorting groups by mesh,
    // then texture, then casters first.
    Keyed k;
    // Casters sort first within each mesh so the shadow pass can draw a prefix of each run.
    k.key = (static_cast<std::uint64_t>(r->mesh) << 40) | (static_cast<std::uint64_t>(texture) << 1) |
            (r->castShadows ? 0u : 1u);
    // glm stores matrices by column, the same layout the four column attributes read.
    std::memcpy(k.instance.model, glm::value_ptr(r->transform().WorldMatrix()), sizeof(k.instance.model));
    const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
    std::memcpy(k.instance.color, color, sizeof(color));
    k.instance.params[0] = static_cast<float>(m.pattern);
    k.instance.params[1] = m.emission;
    k.instance.params[2] = r->receiveShadows ? 1.0f : 0.0f;
    k.instance.params[3] = texture ? 1.0f : 0.0f;
    k.order = static_cast<std::uint32_t>(keyed_.size());
    keyed_.push_back(k);
  }
  // The gather order breaks ties, so std::sort gives stable_sort's order without its heap buffer.
  std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.order < b.order;
  });
  instances_.clear();
  runs_.clear();
  casters_.clear();
  casterRuns_.clear();
  // Sorted order puts equal mesh and texture pairs side by side, so comparing with the last run is
  // enough to find a boundary. Each run's start is taken before its first instance is added.
  for (const Keyed& k : keyed_) {
    const auto mesh = static_cast<Mesh>(k.key >> 40);
    const auto texture = static_cast<GLuint>((k.key >> 1) & 0xFFFFFFFFu);
    if (runs_.empty() || runs_.back().mesh != mesh || runs_.back().texture != texture)
      runs_.push_back({mesh, texture, instances_.size(), 0});
    ++runs_.back().count;
    instances_.push_back(k.instance);
    // Shadows need no picture, so caster runs split by mesh alone. Say one mesh has 2 instances
    // with texture 3, one of them casting, and 3 casters with texture 7: that makes two drawn
    // runs, (0, 2) and (2, 3), but a single caster run of 4.
    if ((k.key & 1u) == 0) {
      if (casterRuns_.empty() || casterRuns_.back().mesh != mesh)
        casterRuns_.push_back({mesh, 0, casters_.size(), 0});
      ++casterRuns_.back().count;
      casters_.push_back(k.instance);
    }
  }
  // Casters follow the drawn instances in the same buffer.
  const size_t total = instances_.size() + casters_.size();
  EnsureBuffer(instanceBuffer_, total * sizeof(MeshInstance), instanceCapacity_);
  if (!instances_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                    instances_.data());
  if (!casters_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(instances_.size() * sizeof(MeshInstance)),
                    static_cast<GLsizeiptr>(casters_.size() * sizeof(MeshInstance)), casters_.data());
  // Run starts count from the beginning of the buffer, so caster runs move past the drawn
  // instances. With 5 drawn, a caster run starting at 0 now starts at 5.
  for (Run& r : casterRuns_) r.first += instances_.size();
}

// Renders depth from the light using the caster runs, so Collect must have run. It leaves its own
// framebuffer, viewport and culling state set; Draw sets all three again afterwards.
void ScenePass::DrawShadowMap(const ShadowFrame& frame) {
  const int size = std::clamp(light.shadowMapSize, 256, 4096);
  // Storage is made on first use and again only when the clamped size changes. The texture and
  // framebuffer names are reused.
  if (size != shadowSize_) {
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a lookup return a lit or shadowed result instead of raw depth, as
    // sampler2DShadow requires. Linear filtering can then blend neighbouring results into softer
    // edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so colour drawing and reading are both switched off for this
    // framebuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      spdlog::error("render: shadow map framebuffer incomplete; shadows may be missing");
    // Recorded even when incomplete, so the error is logged once per size change, not every frame.
    shadowSize_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);  // without the test GL writes no depth at all
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // With culling off, one-sided meshes such as the plane cast a shadow whichever side faces the
  // light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depth slightly away from the light, so a lit surface does not shadow itself
  // through rounding.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  for (const Run& r : casterRuns_) {
    meshes_[static_cast<int>(r.mesh)]->DrawInstances(instanceBuffer_, r.first, r.count);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void ScenePass::Draw(const Camera& camera, const std::vector<MeshRenderer*>& meshes,
                     const std::vector<TrailRenderer*>& trails, const Viewport& viewport,
                     GLuint targetFramebuffer, double now) {
  if (!ok_) return;
  // Counts one camera's calls only, its shadow draws included; Renderer adds the cameras up.
  drawCalls_ = 0;
  const float aspect = static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1));
  const Mat4 world = CameraWorld(camera);
  const Mat4 viewProj = Projection(camera, aspect) * glm::inverse(world);
  const Vec3 eye = camera.transform().position();
  const Color& sky = camera.backgroundColor;
  // An empty or reversed range becomes (0, 0), which the shadow reach below treats as no fog
  // limit.
  const Vec2 fog = camera.fogEnd > camera.fogStart ? Vec2(camera.fogStart, camera.fogEnd) : Vec2(0, 0);

  Collect(meshes);

  ShadowFrame shadowFrame;
  // Orthographic views and scenes without casters skip the shadow map altogether; uShadowsOn tells
  // the lit program so.
  const bool shadows = !casters_.empty() && !camera.orthographic;
  if (shadows) {
    // Shadows stop at the nearest of the far plane, the shadow distance and the end of the fog.
    // With 1000, 60 and 40 the reach is 40, so the map's texels cover less ground and look finer.
    float reach = std::min(camera.farClip, light.shadowDistance);
    if (fog.y > 0) reach = std::min(reach, fog.y);
    const auto corners = FrustumCorners(world, camera.fieldOfView, aspect, std::max(camera.nearClip, 0.01f),
                                        std::max(reach, camera.nearClip + 1));
    // The size is clamped exactly as in DrawShadowMap, so the fit matches the map that gets drawn.
    shadowFrame = FitShadowFrame(corners, light.direction, std::clamp(light.shadowMapSize, 256, 4096), 30);
    DrawShadowMap(shadowFrame);
  }

  // Restores the target and state that the shadow pass replaced, so this must come after it.
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // counter-clockwise meshes seen through a left-handed view
  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 + 1 *
  // 0.5 = 1. Colour's factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(lit_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadowFrame.viewProjection));
  glUniform1f(lit_.Uniform("uNormalBias"), 0.03f);
  // light.direction is the way the light travels, while the program takes the direction back
  // towards it.
  const Vec3 toLight = -glm::normalize(light.direction);
  glUniform3f(lit_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
  SetVec3(lit_.Uniform("uLightColor"), light.color);
  SetVec3(lit_.Uniform("uAmbient"), light.ambient);
  glUniform3f(lit_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
  SetVec3(lit_.Uniform("uFogColor"), sky);
  glUniform2f(lit_.Uniform("uFog"), fog.x, fog.y);
  glUniform1f(lit_.Uniform("uShadowsOn"), shadows ? 1.0f : 0.0f);
  glUniform2f(lit_.Uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(shadowSize_, 1)),
              1.0f / static_cast<float>(std::max(shadowSize_, 1)));
  glUniform1i(lit_.Uniform("uTexture"), 0);
  glUniform1i(lit_.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  const GLint meshKind = lit_.Uniform("uMeshKind");
  for (const Run& r : runs_) {
    glActiveTexture(GL_TEXTURE0);
    // Untextured runs bind the white texture, so unit 0 does not keep an earlier run's picture.
    glBindTexture(GL_TEXTURE_2D, r.texture ? r.texture : textures_.white());
    glUniform1i(meshKind, static_cast<int>(r.mesh));
    meshes_[static_cast<int>(r.mesh)]->DrawInstances(instanceBuffer_, r.first, r.count);
    ++drawCalls_;
  }
  // Releases the shadow map so that it is not still bound for sampling when the next shadow pass
  // renders into it, then leaves unit 0 active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);

  DrawTrails(trails, viewProj, eye, camera, now);
}

// Relies on the target, viewport, depth test and blending that Draw has set, and runs after the
// meshes so trails blend over them. Ribbons are built against the eye position, so each camera
// needs its own vertices.
void ScenePass::DrawTrails(const std::vector<TrailRenderer*>& trails, const Mat4& viewProj, Vec3 eye,
                           const Camera& camera, double now) {
  trailVertices_.clear();
  for (TrailRenderer* t : trails) BuildTrailRibbon(*t, eye, now, trailVertices_);
  if (trailVertices_.empty()) return;
  EnsureBuffer(trailBuffer_, trailVertices_.size() * sizeof(TrailVertex), trailCapacity_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(trailVertices_.size() * sizeof(TrailVertex)),
                  trailVertices_.data());
  glDisable(GL_CULL_FACE);
  // Trails are still hidden by nearer meshes, but write no depth, so overlapping ribbons do not
  // cut holes in each other.
  glDepthMask(GL_FALSE);
  trail_.Use();
  glUniformMatrix4fv(trail_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3f(trail_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
  SetVec3(trail_.Uniform("uFogColor"), camera.backgroundColor);
  const Vec2 fog = camera.fogEnd > camera.fogStart ? Vec2(camera.fogStart, camera.fogEnd) : Vec2(0, 0);
  glUniform2f(trail_.Uniform("uFog"), fog.x, fog.y);
  glBindVertexArray(trailVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailVertices_.size()));
  glBindVertexArray(0);
  // Depth writes must come back on, because a later camera's depth clear obeys this mask.
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

}  // namespace engine
