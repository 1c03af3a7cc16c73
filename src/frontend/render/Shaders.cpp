/*
 * Holds the GLSL sources as text, with attribute locations written into the vertex shaders, so
 * vertex arrays must be set up with the same numbers. The surface and text fragment shaders come
 * in two halves, because shared functions such as `lightAt` and `fogged` are put between them
 * before compiling. The surface vertex shader also serves the terrain, so a change to its inputs
 * or outputs reaches both.
 */
#include "frontend/render/Shaders.h"

namespace rl::shaders {

// One world position feeds the camera's and the sun's projection alike. `vNormal` is passed on
// without normalising, since interpolation across a triangle would shorten it again; the fragment
// stage does that.
const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vSunPosition;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vSunPosition = uSunViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kSurfaceFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vSunPosition;
uniform vec4 uColor;
uniform bool uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
)";

// `uCameraPosition` is declared by the light's text, not by the head. Light and fog touch only the
// colour, so the alpha stays that of material, vertex and texture.
const char* const kSurfaceFragmentMain = R"(
void main() {
  vec4 base = uColor * vColor;
  if (uHasTexture) {
    base *= texture(uTexture, vUv);
  }
  vec3 color = base.rgb * lightAt(normalize(vNormal));
  fragColor = vec4(fogged(color, distance(vWorld, uCameraPosition)), base.a);
}
)";

// Position sits at location 0 as in the surface shader, so a vertex array laid out for surfaces
// works here too.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uSunViewProjection;
void main() {
  gl_Position = uSunViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle that covers the screen; no vertex buffer needed.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is carried back to world space to get its view ray. Below the
// horizon the colour darkens down to 0.8, reached at `up` = -0.25; at -0.125 the factor is 0.9.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  float up = direction.y;
  vec3 color = up > 0.0 ? mix(uHorizonColor, uSkyColor, pow(up, 0.6))
                        : uHorizonColor * mix(1.0, 0.8, min(-up * 4.0, 1.0));
  fragColor = vec4(color, 1.0);
}
)";

// The corner is added after the view transform, in eye space, which is what keeps the square
// facing the camera. A corner coordinate of 1 with size 2 moves the vertex by 1.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec4 eye = uView * vec4(aPositionSize.xyz, 1.0);
  eye.xy += aCorner * aPositionSize.w * 0.5;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uProjection * eye;
}
)";

// Opacity is full up to a radius of 0.35 and gone at 1. A square's corner at (1, 1) has length
// 1.41 and is discarded, so particles look round.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float edge = 1.0 - smoothstep(0.35, 1.0, length(vCorner));
  if (edge <= 0.0) {
    discard;
  }
  fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Fog needs only a distance, so it is measured in eye space, where the camera is the origin.
const char* const kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat4 uModelView;
out vec2 vUv;
out float vViewDistance;
void main() {
  vUv = aUv;
  vViewDistance = length((uModelView * vec4(aPosition, 1.0)).xyz);
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// With the scene's fog (sceneLight::foggedShader puts it between the two).
const char* const kTextFragmentHead = R"(#version 330 core
in vec2 vUv;
in float vViewDistance;
uniform sampler2D uAtlas;
uniform vec4 uColor;
out vec4 fragColor;
)";

const char* const kTextFragmentBody = R"(
void main() {
  vec4 glyph = texture(uAtlas, vUv);
  fragColor = vec4(fogged(uColor.rgb * glyph.rgb, vViewDistance), uColor.a * glyph.a);
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so one triangle covers the whole
// viewport. The tint's fragment shader simply leaves `vNdc` unread.
const char* const kTintVertex = kSkyVertex;

const char* const kTintFragment = R"(#version 330 core
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  fragColor = uTint;
}
)";

}  // namespace rl::shaders
