#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/render/StaticBatches.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace rl {

class Engine;
class Mesh;
class ParticleSystem;
class Terrain;
class TextMesh;

/// One submesh of one moving (not batched) renderer, as a camera draws it.
struct MeshDraw {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  Mat4 model{1};
  Color color;
  /// Texture path under data/resources, or empty.
  std::string texture;
  SurfacePass pass = SurfacePass::Opaque;
  bool castsShadows = true;
  bool shadowsOnly = false;
  bool receivesShadows = true;
  /// From the camera to the box centre, for drawing see-through surfaces far to near.
  float distance = 0;
};

/// What one camera draws, in the order of the frame.
struct CameraView {
  const Camera* camera = nullptr;
  /// Left, bottom, width, height in pixels.
  glm::ivec4 viewport{0};
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background;
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 position{0};
  std::vector<MeshDraw> draws;
  std::vector<const StaticBatch*> batches;
  std::vector<const Terrain*> terrains;
  std::vector<const ParticleSystem*> billboards;
  std::vector<const ParticleSystem*> lines;
  /// 3-D texts with something to show, on the camera's layers, in enable order.
  std::vector<const TextMesh*> texts;
  /// The camera's colour correction, while its ImageEffect is on.
  std::optional<Color> tint;
};

/// The sun: the first enabled directional light.
struct SunLight {
  Vec3 direction{0, -1, 0};  // the way the light travels
  Color color;
  bool castsShadows = false;
};

/// A point (or spot) light near the viewer, drawn as a point.
struct PointLight {
  Vec3 position{0};
  float range = 10;
  Color color;
};

/// Everything a frame draws, worked out before any graphics call: the shadow casters,
/// then each camera in drawing order.
struct FramePlan {
  static constexpr int kMaxPointLights = 4;

  RenderSettings settings;
  std::optional<SunLight> sun;
  std::vector<PointLight> pointLights;
  /// The sun's view of the shadow casters, world to clip space, when the sun casts.
  Mat4 sunViewProjection{1};
  std::vector<MeshDraw> shadowDraws;
  std::vector<const StaticBatch*> shadowBatches;
  std::vector<const Terrain*> shadowTerrains;
  std::vector<CameraView> views;

  /// The draw calls carrying this plan out will make (sky and tint passes included).
  int drawCalls() const;
  void clear();
};

/// Turns the engine's render world into a frame plan: cameras by depth with their
/// viewports and clears, every renderer the engine calls visible (Renderer::isVisible),
/// split per camera by its culling mask and view, static renderers through their batches,
/// the terrains, the 3-D texts, the sun and the shadow casters round the main view.
class FramePlanner {
 public:
  void plan(Engine& engine, FramePlan& out);
  const StaticBatches& staticBatches() const { return batches_; }

 private:
  StaticBatches batches_;
};

}  // namespace rl
