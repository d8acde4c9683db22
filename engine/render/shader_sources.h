// GLSL of the renderer's programs, without the version line (GlslPrefix adds it), so that one
// text serves GL ES 3.0 and desktop GL 3.3 core.
#pragma once

namespace engine::shaders {

// Instanced lit meshes: half-Lambert light, PCF shadows, procedural enemy marks, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Unlit vertex-coloured triangles in world space (trails), fogged like the rest.
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
// Interface: rounded rectangles, radial fills, pictures and font-atlas text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
