#pragma once

#include <GL/glew.h>

#include <vector>

#include "frontend/render/GlProgram.h"
#include "frontend/render/TerrainPatches.h"
#include "platform/core/Math.h"

namespace rl {

class Engine;
class GpuGeometryCache;
struct GpuGeometry;
class Terrain;
class TextureCache;
struct CameraView;
struct DrawStats;
struct FramePlan;

/// Draws the engine's terrains: each in one call, its up to four layers blended by their
/// weights (colour, times the layer's texture where it has one, with a little large- and
/// small-scale variation so wide ground does not look painted flat), lit, shadowed and
/// fogged as the scene's other surfaces are. Each view (the camera's, the sun's) draws only
/// the ground's patches it may see. Needs a current OpenGL 3.3 context.
class TerrainDrawer {
 public:
  /// Texture units the layers' textures use (0 and 1 are the surfaces' own).
  static constexpr GLint kShadowUnit = 1;
  static constexpr GLint kFirstLayerUnit = 2;
  /// The noise tile that stirs the layers' borders and shades the ground.
  static constexpr GLint kNoiseUnit = kFirstLayerUnit + 4;

  TerrainDrawer() = default;
  ~TerrainDrawer();
  TerrainDrawer(const TerrainDrawer&) = delete;
  TerrainDrawer& operator=(const TerrainDrawer&) = delete;

  /// Builds the shader and the noise tile; false (logged) when the driver refuses the
  /// shader.
  bool build();

  /// Adds the terrains to the sun's depth picture (`sunViewProjection`), with `shadow`
  /// (the depth-only program) already in use.
  void drawShadows(GlProgram& shadow, const std::vector<const Terrain*>& terrains,
                   const Mat4& sunViewProjection, GpuGeometryCache& geometry, DrawStats& stats);
  /// Draws the terrains one camera sees, lit by the frame's sun and lamps.
  void draw(Engine& engine, const CameraView& view, const FramePlan& plan, GLuint shadowMap,
            bool shadowsDrawn, GpuGeometryCache& geometry, TextureCache& textures,
            DrawStats& stats);

 private:
  /// The patches of ground `g` (placed by `model`) inside `viewProjection`'s view, runs of
  /// neighbours merged, in one call.
  void drawSeenPatches(const GpuGeometry& g, const Mat4& model, const Mat4& viewProjection,
                       DrawStats& stats);

  GlProgram program_;
  GLuint noise_ = 0;
  std::vector<TerrainPatches::Run> runs_;
  std::vector<GLsizei> counts_;
  std::vector<const void*> offsets_;
};

}  // namespace rl
