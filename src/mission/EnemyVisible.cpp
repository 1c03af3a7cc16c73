/*
 * Measures the distance to the main camera every frame to switch the health bar, and answers view
 * tests through the same camera, found once at start.
 */
#include "mission/EnemyVisible.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace rl {

namespace {

/// The health bar shows nearer than this to the camera.
constexpr float kHealthBarRange = 15;

}  // namespace

void EnemyVisible::start() {
  Target = &transform();
  if (SceneObject* camera = engine().find(kMainCameraName)) {
    mainCamera = camera->component<Camera>();
  }
}

void EnemyVisible::update() {
  const Camera* camera = mainCamera.get();
  if (camera == nullptr) {
    return;
  }
  playerDistance = glm::length(camera->transform().position() - transform().position());
  if (SceneObject* bar = HealthBar.get()) {
    const bool near = playerDistance < kHealthBarRange;
    // The bar is touched only when its state changes; at exactly 15 it is off.
    if (bar->activeSelf() != near) {
      bar->setActive(near);
    }
  }
}

bool EnemyVisible::I_Can_See(const Transform& target) const {
  const Camera* camera = mainCamera.get();
  if (camera == nullptr) {
    return false;
  }
  const Vec3 view = camera->worldToViewportPoint(target.position());
  // A point behind the camera can still project between 0 and 1, hence the depth test.
  return view.z > 0 && view.x > 0 && view.x < 1 && view.y > 0 && view.y < 1;
}

}  // namespace rl
