/*
 * Joins the GLSL text for sun, shadow, lamps and fog between a caller's head and body, and fills
 * the matching uniforms from a frame plan. The text and the setters are two halves of one
 * contract: a uniform added to the one needs a value from the other, except `uShadows`. The arrays
 * go straight to OpenGL's current program, so the program passed in has to be the one in use.
 */
#include "frontend/render/SceneLight.h"

#include <algorithm>

#include "frontend/render/FramePlan.h"
#include "frontend/render/GlProgram.h"

namespace rl::sceneLight {

namespace {

// Points outside the shadow map count as sunlit, so its borders cast no false shadow. Lamp light
// falls off by the square of `reach`: at half its range a lamp gives 0.5 × 0.5 = 0.25 of its
// colour, and from its full range on nothing. The lamp arrays hold 4 entries, so
// `FramePlan::kMaxPointLights` must not exceed that.
const char* const kLight = R"(
uniform bool uHasSun;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uAmbient;
uniform int uLampCount;
uniform vec4 uLampPositionRange[4];
uniform vec3 uLampColor[4];
uniform vec3 uCameraPosition;

float sunVisibility(vec3 normal) {
  vec3 p = vSunPosition.xyz / vSunPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
    return 1.0;
  }
  // Surfaces turned from the sun need more slack against shadow acne.
  float slope = 1.0 - max(dot(normal, -uSunDirection), 0.0);
  float bias = 0.0008 + 0.002 * slope;
  // Four filtered lookups half a texel apart: soft edges at a quarter of the cost of a
  // 3 × 3 kernel, which a software renderer feels.
  vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z - bias));
  return lit * 0.25;
}

vec3 lightAt(vec3 normal) {
  vec3 light = uAmbient;
  if (uHasSun) {
    float facing = max(dot(normal, -uSunDirection), 0.0);
    float visible = (uShadows && facing > 0.0) ? sunVisibility(normal) : 1.0;
    light += uSunColor * facing * visible;
  }
  for (int i = 0; i < uLampCount; ++i) {
    vec3 toLamp = uLampPositionRange[i].xyz - vWorld;
    float dist = length(toLamp);
    float reach = clamp(1.0 - dist / uLampPositionRange[i].w, 0.0, 1.0);
    light += uLampColor[i] * max(dot(normal, toLamp / max(dist, 1e-4)), 0.0) * reach * reach;
  }
  return light;
}
)";

// Distance fog, also for what is not lit (3-D text).
const char* const kFog = R"(
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

vec3 fogged(vec3 color, float viewDistance) {
  if (!uFog) {
    return color;
  }
  float f = clamp((viewDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  return mix(color, uFogColor, f);
}
)";

Vec3 rgb(const Color& c) {
  return Vec3{c.r, c.g, c.b};
}

}  // namespace

// The head comes first because GLSL wants `#version` ahead of any code, and because `kLight` reads
// inputs the head declares; the body comes last because it calls the functions in between.
std::string fragmentShader(const char* head, const char* body) {
  return std::string(head) + kLight + kFog + body;
}

std::string foggedShader(const char* head, const char* body) {
  return std::string(head) + kFog + body;
}

void setFog(GlProgram& program, const FramePlan& plan) {
  const RenderSettings& s = plan.settings;
  program.set("uFog", s.fog ? 1 : 0);
  program.set("uFogColor", rgb(s.fogColor));
  program.set("uFogRange", Vec2{s.fogStart, s.fogEnd});
}

void setUniforms(GlProgram& program, const CameraView& view, const FramePlan& plan,
                 GLint shadowUnit, GLuint shadowMap) {
  const RenderSettings& s = plan.settings;
  program.set("uViewProjection", view.projection * view.view);
  program.set("uSunViewProjection", plan.sunViewProjection);
  program.set("uCameraPosition", view.position);
  program.set("uAmbient", rgb(s.ambientLight));
  setFog(program, plan);
  program.set("uHasSun", plan.sun ? 1 : 0);
  // Without a sun these two keep the program's earlier values, which does no harm because the
  // shader reads them only when `uHasSun` is true.
  if (plan.sun) {
    program.set("uSunDirection", plan.sun->direction);
    program.set("uSunColor", rgb(plan.sun->color));
  }
  // The plan may hold at most `kMaxPointLights` lamps, since the loop fills these fixed arrays
  // without checking.
  Vec4 lampPositions[FramePlan::kMaxPointLights];
  Vec3 lampColors[FramePlan::kMaxPointLights];
  const int lamps = static_cast<int>(plan.pointLights.size());
  for (int i = 0; i < lamps; ++i) {
    const PointLight& l = plan.pointLights[static_cast<size_t>(i)];
    // The shader divides by the range, so a lamp of range 0 is given 0.01 instead.
    lampPositions[i] = Vec4(l.position, std::max(l.range, 0.01f));
    lampColors[i] = rgb(l.color);
  }
  program.set("uLampCount", lamps);
  if (lamps > 0) {
    glUniform4fv(program.location("uLampPositionRange"), lamps, &lampPositions[0].x);
    glUniform3fv(program.location("uLampColor"), lamps, &lampColors[0].x);
  }
  // The sampler takes the unit's plain index, `glActiveTexture` the matching enum. That unit stays
  // active on return, so a caller must select its own before binding another texture.
  program.set("uShadowMap", shadowUnit);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(shadowUnit));
  glBindTexture(GL_TEXTURE_2D, shadowMap);
}

}  // namespace rl::sceneLight
