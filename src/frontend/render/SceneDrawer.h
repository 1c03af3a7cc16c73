#pragma once

#include <GL/glew.h>

#include <functional>
#include <vector>

#include "frontend/render/FramePlan.h"
#include "frontend/render/GlProgram.h"
#include "frontend/render/GpuGeometry.h"
#include "frontend/render/TerrainDrawer.h"
#include "frontend/render/TextQuads.h"
#include "frontend/render/TextureCache.h"

namespace rl {

class Engine;

/// Where 3-D text takes its glyphs: the interface's font atlas, already on the graphics
/// side, and the bake to use for a `TextMesh`'s `fontSize` (0: the font's own size).
struct TextFont {
  std::function<const ImFont*(int fontSize)> pick;
  /// The atlas's texture now (it is made again with a new OpenGL context).
  std::function<GLuint()> texture;
};

/// What the last frame cost the graphics side.
struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
};

/// Draws the 3-D world of the engine into the current OpenGL context: the sun's shadow
/// map, then each camera in depth order into its viewport (clear, sky, solid surfaces,
/// static batches and terrains, decals, 3-D texts, see-through surfaces, particles, tracer lines,
/// tint). Needs a current OpenGL 3.3 context for its whole life.
class SceneDrawer {
 public:
  SceneDrawer();
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// False when a shader did not build (already logged); drawing then only clears.
  bool ready() const { return ready_; }

  /// Plans and draws one frame for a screen of `width` × `height` pixels.
  DrawStats draw(Engine& engine, int width, int height);
  const FramePlan& lastPlan() const { return plan_; }

  /// The glyphs for 3-D text; until it is given (or with no atlas) texts are not drawn.
  void setTextFont(TextFont font) { textFont_ = std::move(font); }
  const TextFont& textFont() const { return textFont_; }

 private:
  void drawShadowMap();
  void drawView(Engine& engine, const CameraView& view);
  void drawSky(const CameraView& view);
  void setSurfaceScene(const CameraView& view);
  void drawMesh(Engine& engine, const MeshDraw& draw);
  void drawBatch(Engine& engine, const StaticBatch& batch);
  void drawBillboards(const CameraView& view);
  void drawLines(const CameraView& view);
  void drawTexts(const CameraView& view);
  void drawTint(const Color& tint);
  void bindTexture(Engine& engine, const std::string& path);
  void countDraw(GLsizei indices);

  bool ready_ = false;
  FramePlanner planner_;
  FramePlan plan_;
  GpuGeometryCache geometry_;
  TextureCache textures_;
  TerrainDrawer terrains_;
  GlProgram surface_;
  GlProgram shadow_;
  GlProgram sky_;
  GlProgram particles_;
  GlProgram lines_;
  GlProgram tint_;
  GlProgram text_;
  GLuint emptyVao_ = 0;
  GLuint shadowFbo_ = 0;
  GLuint shadowTexture_ = 0;
  GLuint quadVbo_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleInstances_ = 0;
  GLuint lineVao_ = 0;
  GLuint lineVbo_ = 0;
  GLuint textVao_ = 0;
  GLuint textVbo_ = 0;
  TextFont textFont_;
  TextQuads textQuads_;
  std::vector<float> scratch_;
  bool shadowsDrawn_ = false;
  DrawStats stats_;
};

}  // namespace rl
