#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Ray.h"

namespace rl {

class Engine;

/// What a camera draws before the scene: the sky, a plain colour, nothing but a fresh
/// depth buffer (a weapon camera drawn over the main view), or nothing.
enum class CameraClearFlags { Skybox = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

/// A perspective view of the scene. It looks along its object's forward axis (+Z) with
/// +Y up. It draws into `rect` of the screen. Viewport points run from (0, 0) bottom left
/// to (1, 1) top right of that rectangle; screen points are pixels of the render
/// service's screen size, from its bottom left. The z of a viewport or screen point is
/// the distance in front of the camera, in world units.
class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";

  /// Vertical field of view in degrees. Typically 60.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Bit n set: objects on layer n are drawn. -1 draws every layer.
  int cullingMask = -1;
  /// Cameras are drawn in rising depth; a later one draws over an earlier one.
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  /// The part of the screen drawn into, as fractions: x, y of the bottom left corner,
  /// width, height. The whole screen unless a view shares it.
  Vec4 rect{0, 0, 1, 1};

  /// The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main(Engine& engine);

  /// Width over height of the camera's part of the screen.
  float aspect() const;
  /// Size of the camera's part of the screen in pixels (at least one).
  int pixelWidth() const;
  int pixelHeight() const;
  /// The camera's part of the screen in pixels: left, bottom, width, height.
  glm::ivec4 pixelRect() const;

  /// World to eye space for the front end: right-handed, looking down −Z (the engine's
  /// +Z forward becomes −Z). Scale of the camera's object is ignored.
  Mat4 viewMatrix() const;
  /// Eye space to clip space with depth in −1..1 (OpenGL convention).
  Mat4 projectionMatrix() const;

  bool drawsLayer(int layer) const;
  /// False only when the world box lies wholly outside the view volume.
  bool canSee(const Bounds& worldBounds) const;

  Vec3 worldToViewportPoint(const Vec3& world) const;
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 viewportToWorldPoint(const Vec3& viewport) const;
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  /// A ray from the near plane through the viewport point (z ignored).
  Ray viewportPointToRay(const Vec3& viewport) const;
  Ray screenPointToRay(const Vec3& screen) const;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("cullingMask", cullingMask);
    v("depth", depth);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("rect", rect);
  }

 private:
  Vec3 screenToViewport(const Vec3& screen, float z) const;
};

}  // namespace rl
