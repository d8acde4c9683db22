// The shaders. Marks on enemy blocks are computed from the block's own object space scaled to
// world size, so stripes keep their width on long and short blocks alike and need no texture.
#include "engine/render/shader_sources.h"

namespace engine::shaders {

// Locations 0 to 2 are read from the mesh and 3 to 8 from a MeshInstance, whose matrix arrives as
// four columns. The lengths of the first three columns give vScale: a cube scaled (2, 1, 6) yields
// exactly that, so FaceCoords in the fragment shader can turn object space into world-sized units.
// The normal goes through the inverse transpose because uneven scale would tilt it off the
// surface; a zero scale has no inverse. The shadow lookup point is pushed along the normal by
// uNormalBias, which keeps a surface from shadowing itself.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;  // pattern, emission, receives shadows, textured

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalBias;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec3 vObj;
out vec3 vObjNormal;
out vec3 vScale;
out vec4 vShadowPos;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vScale = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
  vWorld = world.xyz;
  vUv = aUv;
  vColor = iColor;
  vParams = iParams;
  vObj = aPos;
  vObjNormal = aNormal;
  vShadowPos = uLightViewProj * vec4(world.xyz + vNormal * uNormalBias, 1.0);
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec3 vObj;
in vec3 vObjNormal;
in vec3 vScale;
in vec4 vShadowPos;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowsOn;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; end <= start turns it off
uniform int uMeshKind;  // 0 cube, 1 sphere, 2 cylinder, 3 plane, 4 quad

out vec4 fragColor;

float Shadow() {
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, p.z));
  return sum / 9.0;
}

// Coordinates on the face the fragment lies on, in world-sized units, and that face's half size.
vec2 FaceCoords(out vec2 halfSize) {
  vec3 n = abs(vObjNormal);
  vec3 p = vObj * vScale;
  vec3 h = 0.5 * vScale;
  if (n.x > n.y && n.x > n.z) { halfSize = h.zy; return p.zy; }
  if (n.y > n.z) { halfSize = h.xz; return p.xz; }
  halfSize = h.xy;
  return p.xy;
}

// Darkening factor of the surface marks: 1 where the surface keeps its colour.
float Marks(float pattern, vec3 N, vec3 V) {
  vec2 halfSize;
  vec2 fc = FaceCoords(halfSize);
  float mark = 0.0;
  if (pattern < 1.5) {
    float t = (fc.x + fc.y) * 3.5;
    float aa = max(fwidth(t), 1e-4);
    float tri = abs(fract(t) - 0.5) * 2.0;
    mark = smoothstep(0.5 - aa, 0.5 + aa, tri);
  } else {
    vec2 cell = fc * 3.0;
    float aa = max(length(fwidth(cell)), 1e-4);
    float d = length(fract(cell) - 0.5);
    mark = 1.0 - smoothstep(0.27 - aa, 0.27 + aa, d);
  }
  float edge;
  if (uMeshKind == 0) {
    float e = min(halfSize.x - abs(fc.x), halfSize.y - abs(fc.y));
    float aa = max(fwidth(e), 1e-4);
    edge = 1.0 - smoothstep(0.07 - aa, 0.07 + aa, e);
  } else {
    edge = smoothstep(0.55, 0.8, 1.0 - abs(dot(N, V)));
  }
  return mix(1.0, 0.5, mark) * mix(1.0, 0.22, edge);
}

void main() {
  vec3 N = normalize(vNormal);
  vec3 V = normalize(uCameraPos - vWorld);
  vec4 tex = vParams.w > 0.5 ? texture(uTexture, vUv) : vec4(1.0);
  vec3 base = vColor.rgb * tex.rgb;
  if (vParams.x > 0.5) base *= Marks(vParams.x, N, V);

  float ndl = dot(N, uToLight);
  float wrapped = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
  float diffuse = wrapped * wrapped;
  float shadow = (vParams.z > 0.5 && uShadowsOn > 0.5) ? Shadow() : 1.0;
  // Faces turned from the light are already dark; shadows only take away direct light.
  float lit = diffuse * mix(1.0, shadow, smoothstep(-0.1, 0.2, ndl));
  vec3 color = base * (uAmbient + uLightColor * lit);
  color += base * 0.10 * clamp(N.y, 0.0, 1.0);
  vec3 H = normalize(uToLight + V);
  color += uLightColor * pow(max(dot(N, H), 0.0), 40.0) * 0.18 * shadow;
  color = mix(color, min(base * 1.5 + 0.2, vec3(1.0)), clamp(vParams.y, 0.0, 1.0));

  if (uFog.y > uFog.x) {
    float f = clamp((length(vWorld - uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  fragColor = vec4(color, vColor.a * tex.a);
}
)";

// The matrix columns sit at the same locations 3 to 6 as in kLitVertex, so one instance layout can
// feed both programs. uLightViewProj has to hold the same matrix in both, or lookups land on the
// wrong texels. Positions go in unbiased; the offset is applied on the lookup side.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

// The white output carries no information: the depth that Shadow() compares against comes from
// rasterising gl_Position. The stage is still needed because a GL ES program does not link without
// a fragment shader.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Vertices are already in world space, as BuildTrailRibbon writes them, so there is no model
// matrix. vWorld is passed on for the fog distance.
const char* const kTrailVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The fog weight is linear in distance: halfway between start and end the colour is half fog. Fog
// changes the colour and leaves alpha alone, so the ribbon's fade towards its oldest point
// survives. An end at or before the start skips the fog, which also avoids dividing by zero.
const char* const kTrailFragment = R"(
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec3 color = vColor.rgb;
  if (uFog.y > uFog.x) {
    float f = clamp((length(vWorld - uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, vColor.a);
}
)";

// The locations and sizes must match the attribute calls in UiPass's constructor. Rotation is
// already baked into aPos, while aLocal stays unrotated, so the fragment shader can measure the
// shape in the rectangle's own axes. aShape and aKind are equal at all corners of a quad and
// therefore reach each fragment unchanged.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius, radial fill or -1
layout(location = 5) in float aKind;  // 0 picture or plain, 1 text
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vKind = aKind;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Text takes its coverage from the atlas's red channel and returns before the shape code. For
// rounded corners d is the signed distance to the outline: with half size (50, 20) and radius 10,
// the point (50, 0) gives 0 and half coverage, the corner (50, 20) gives about 4.1 and vanishes at
// one pixel per unit. The radial mask turns the remaining angle into arc length in pixels, which
// softens its edge evenly at each radius.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in float vKind;
uniform sampler2D uTexture;
uniform float uPixelsPerUnit;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uTexture, vUv);
  if (vKind > 0.5) {
    fragColor = vec4(vColor.rgb, vColor.a * tex.r);
    return;
  }
  vec4 c = vColor * tex;
  if (vShape.z > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    c.a *= clamp(0.5 - d * uPixelsPerUnit, 0.0, 1.0);
  }
  if (vShape.w >= 0.0) {
    // Clockwise from twelve o'clock, like a timer.
    float angle = atan(vLocal.x, vLocal.y);
    if (angle < 0.0) angle += 6.28318531;
    float room = vShape.w * 6.28318531 - angle;
    c.a *= clamp(room * length(vLocal) * uPixelsPerUnit + 0.5, 0.0, 1.0);
    if (vShape.w <= 0.0) c.a = 0.0;
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace engine::shaders
