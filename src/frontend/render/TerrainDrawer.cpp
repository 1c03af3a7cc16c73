/*
 * Draws terrains into the sun's shadow map with the caller's program, and into a camera's picture
 * with its own program, which blends up to four layers by vertex weights. Both ways end in
 * `drawSeenPatches`, which culls patches against the given view and sends the remaining index runs
 * in one call. `build` has to succeed first, since `draw` does nothing without a valid program.
 * `runs_`, `counts_` and `offsets_` are working lists refilled for each terrain.
 */
#include "frontend/render/TerrainDrawer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "frontend/render/FramePlan.h"
#include "frontend/render/GpuGeometry.h"
#include "frontend/render/SceneDrawer.h"
#include "frontend/render/SceneLight.h"
#include "frontend/render/Shaders.h"
#include "frontend/render/TextureCache.h"
#include "platform/core/Engine.h"
#include "platform/terrain/Terrain.h"

namespace rl {

namespace {

// The light, shadow and fog are the scene's shared terms (SceneLight), so ground and
// buildings sit in the same light.
const char* const kTerrainFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
// The ground's layer weights, which its vertices carry in the surfaces' colour slot.
in vec4 vColor;
in vec4 vSunPosition;
uniform int uLayerCount;
uniform vec4 uLayerColor[4];
uniform float uLayerTiling[4];
uniform ivec4 uLayerTextured;
uniform sampler2D uLayerTexture0;
uniform sampler2D uLayerTexture1;
uniform sampler2D uLayerTexture2;
uniform sampler2D uLayerTexture3;
uniform sampler2D uNoise;
out vec4 fragColor;
)";

// Noise scales each weight by 0.45 to 1.55, the power sharpens the difference, and the division
// brings the sum back to 1. Two weights of 0.5 with noise 1 and 0 become 0.775 and 0.225, then
// about 0.665 and 0.092 after the power, so the first layer gets some 88 percent. A layer's
// picture spans `uLayerTiling` units of `vUv`, so a larger tiling means a larger picture.
const char* const kTerrainFragmentMain = R"(
// Value noise of four independent channels: a tile of random values that the texture
// unit interpolates, with the smooth (not straight) blend between them that hashed
// corners would give. One lookup stands for sixteen hashed corners, which a software
// renderer feels on every pixel of ground.
vec4 noise4(vec2 p) {
  vec2 q = p + 0.5;
  vec2 i = floor(q);
  vec2 f = fract(q);
  f = f * f * (3.0 - 2.0 * f);
  return texture(uNoise, (i + f - 0.5) / float(textureSize(uNoise, 0).x));
}

vec4 layerLook(int k, sampler2D picture) {
  vec4 look = uLayerColor[k];
  if (uLayerTextured[k] != 0) {
    look *= texture(picture, vUv / max(uLayerTiling[k], 0.01));
  }
  return look;
}

void main() {
  // Ragged edges between layers: each weight is stirred by its own patchy noise before
  // the blend, so borders wander instead of following the grid.
  vec4 w = vColor;
  vec4 stir = noise4(vUv * 0.3);
  w *= 0.45 + 1.1 * stir;
  w = pow(max(w, vec4(0.0)), vec4(1.6));
  w /= max(w.x + w.y + w.z + w.w, 1e-4);

  vec4 base = w.x * layerLook(0, uLayerTexture0);
  if (uLayerCount > 1) {
    base += w.y * layerLook(1, uLayerTexture1);
  }
  if (uLayerCount > 2) {
    base += w.z * layerLook(2, uLayerTexture2);
  }
  if (uLayerCount > 3) {
    base += w.w * layerLook(3, uLayerTexture3);
  }
  // Broad patches and a fine grain that fades out with distance.
  float viewDistance = distance(vWorld, uCameraPosition);
  float broad = mix(0.86, 1.1, noise4(vUv / 9.0).x);
  // Beyond 60 m there is no grain, and no lookup for it.
  float near = clamp(1.0 - viewDistance / 60.0, 0.0, 1.0);
  float grain = 1.0;
  if (near > 0.0) {
    grain = mix(1.0, mix(0.9, 1.08, noise4(vUv * 1.7).y), near);
  }
  base.rgb *= broad * grain;

  vec3 color = base.rgb * lightAt(normalize(vNormal));
  color = fogged(color, viewDistance);
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace

// The texture exists only after `build`, and deleting it needs the OpenGL context still to be
// current.
TerrainDrawer::~TerrainDrawer() {
  if (noise_ != 0) {
    glDeleteTextures(1, &noise_);
  }
}

// Each call makes a new texture and overwrites `noise_`, so call it once per drawer, with a
// context current. The result tells only whether the shader program was built.
bool TerrainDrawer::build() {
  // The ground's noise tile: random values from a fixed seed, so every run looks alike.
  constexpr int kNoiseSize = 64;
  std::vector<uint8_t> values(static_cast<size_t>(kNoiseSize * kNoiseSize * 4));
  // An xorshift generator: the seed must not be 0, because shifting and xoring 0 gives 0 for ever.
  // Each step supplies one channel of one texel from its top byte.
  uint32_t state = 0x9e3779b9u;
  for (uint8_t& v : values) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    v = static_cast<uint8_t>(state >> 24);
  }
  glGenTextures(1, &noise_);
  glBindTexture(GL_TEXTURE_2D, noise_);
  // Rows here are 64 × 4 = 256 bytes and would fit the default alignment as well. The setting
  // belongs to the context and stays in force for later uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kNoiseSize, kNoiseSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               values.data());
  // No mip levels are made, and OpenGL's default minifying filter expects them; without this line
  // the texture would be incomplete and the noise lost.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // `noise4` samples far outside 0 to 1, so the tile has to repeat. It does so every 64 noise
  // cells.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);

  const std::string fragment =
      sceneLight::fragmentShader(kTerrainFragmentHead, kTerrainFragmentMain);
  // The ground's vertices are laid out as the surfaces' are (local metres as texture
  // coordinates), so they share the surfaces' vertex shader.
  return program_.build("terrain", shaders::kSurfaceVertex, fragment.c_str());
}

// Sets only `uModel`, so `shadow` must already be in use with its sun matrix in place. The matrix
// passed in here serves just to cull patches the sun's view does not contain.
void TerrainDrawer::drawShadows(GlProgram& shadow, const std::vector<const Terrain*>& terrains,
                                const Mat4& sunViewProjection, GpuGeometryCache& geometry,
                                DrawStats& stats) {
  for (const Terrain* terrain : terrains) {
    const GpuGeometry& g = geometry.ofGround(*terrain->mesh());
    const Mat4 model = terrain->transform().localToWorld();
    shadow.set("uModel", model);
    drawSeenPatches(g, model, sunViewProjection, stats);
  }
}

void TerrainDrawer::drawSeenPatches(const GpuGeometry& g, const Mat4& model,
                                    const Mat4& viewProjection, DrawStats& stats) {
  // The planes of the view carried into the ground's own space, where its patches' boxes are.
  TerrainPatches::seenRuns(g.patches, Frustum(viewProjection * model), runs_);
  // Clearing keeps the capacity, so after the first frames these lists seldom allocate.
  counts_.clear();
  offsets_.clear();
  for (const TerrainPatches::Run& run : runs_) {
    counts_.push_back(static_cast<GLsizei>(run.count));
    // With an index buffer bound, OpenGL reads this pointer as a byte offset: a run starting at
    // index 300 begins at byte 1200.
    offsets_.push_back(
        reinterpret_cast<const void*>(static_cast<uintptr_t>(run.first) * sizeof(uint32_t)));
    stats.triangles += static_cast<int>(run.count / 3);
  }
  // Ground wholly out of view costs neither a bind nor a draw call.
  if (counts_.empty()) {
    return;
  }
  glBindVertexArray(g.vao);
  glMultiDrawElements(GL_TRIANGLES, counts_.data(), GL_UNSIGNED_INT, offsets_.data(),
                      static_cast<GLsizei>(counts_.size()));
  // Counts as one call however many runs it holds.
  ++stats.drawCalls;
}

void TerrainDrawer::draw(Engine& engine, const CameraView& view, const FramePlan& plan,
                         GLuint shadowMap, bool shadowsDrawn, GpuGeometryCache& geometry,
                         TextureCache& textures, DrawStats& stats) {
  // Returns before any OpenGL state is touched, so a view without ground leaves the current
  // program and textures as they were.
  if (view.terrains.empty() || !program_.valid()) {
    return;
  }
  program_.use();
  sceneLight::setUniforms(program_, view, plan, kShadowUnit, shadowMap);
  program_.set("uShadows", shadowsDrawn ? 1 : 0);
  // Layers, noise and shadow map need units of their own. The shadow map's sampler is of another
  // type, and OpenGL refuses to draw when samplers of different types share a unit.
  program_.set("uLayerTexture0", kFirstLayerUnit);
  program_.set("uLayerTexture1", kFirstLayerUnit + 1);
  program_.set("uLayerTexture2", kFirstLayerUnit + 2);
  program_.set("uLayerTexture3", kFirstLayerUnit + 3);
  program_.set("uNoise", kNoiseUnit);
  glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, noise_);

  for (const Terrain* terrain : view.terrains) {
    Vec4 colors[Terrain::kMaxLayers];
    // The shader's layer arrays have 4 entries like these lists, so `Terrain::kMaxLayers` cannot
    // change alone.
    float tiling[Terrain::kMaxLayers] = {1, 1, 1, 1};
    int textured[Terrain::kMaxLayers] = {0, 0, 0, 0};
    const int count = terrain->layerCount();
    // Runs over unused slots too, so no colour or texture of the terrain drawn before stays
    // behind.
    for (int k = 0; k < Terrain::kMaxLayers; ++k) {
      const TerrainLayer* layer = k < count ? &terrain->layers[static_cast<size_t>(k)] : nullptr;
      // Ground without layers shows plain grey.
      const Color c = layer != nullptr ? layer->color : Color{0.5f, 0.5f, 0.5f, 1};
      colors[k] = Vec4{c.r, c.g, c.b, c.a};
      const GLuint texture = layer != nullptr ? textures.of(engine, layer->texture) : 0;
      // A texture of 0 turns the lookup off in the shader, and the layer shows its plain colour.
      textured[k] = texture != 0 ? 1 : 0;
      tiling[k] = layer != nullptr ? layer->tiling : 1;
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kFirstLayerUnit + k));
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    // The shader adds layer 0 whatever the count, so ground without layers takes the grey put in
    // slot 0.
    program_.set("uLayerCount", std::max(count, 1));
    glUniform4fv(program_.location("uLayerColor"), Terrain::kMaxLayers, &colors[0].x);
    glUniform1fv(program_.location("uLayerTiling"), Terrain::kMaxLayers, tiling);
    // The four flags fill a single `ivec4`, hence a count of 1 where the arrays above pass the
    // number of layers.
    glUniform4iv(program_.location("uLayerTextured"), 1, textured);

    const Mat4 model = terrain->transform().localToWorld();
    program_.set("uModel", model);
    program_.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    drawSeenPatches(geometry.ofGround(*terrain->mesh()), model, view.projection * view.view, stats);
  }
  // The loop leaves a layer's unit active; going back to unit 0 keeps later binds that choose no
  // unit from landing there.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace rl
