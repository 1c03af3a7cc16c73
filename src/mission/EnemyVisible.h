#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Camera;
class Transform;

/// An enemy's health bar shown only near the camera: within 15 m of the main camera the
/// `HealthBar` object is on, farther away off. `I_Can_See` tells whether a point lies in
/// the main camera's view.
class EnemyVisible : public Component {
 public:
  static constexpr const char* kTypeName = "EnemyVisible";
  /// The scene object whose camera is the player's view.
  static constexpr const char* kMainCameraName = "Main Camera";

  // ---- designer fields ----
  Ref<SceneObject> HealthBar;

  // ---- state ----
  /// The enemy's own transform.
  Transform* Target = nullptr;
  Ref<Camera> mainCamera;
  bool isEnemyVisible = true;
  /// Metres from the main camera to the enemy.
  float playerDistance = 0;

  template <class V>
  void fields(V& v) {
    v("HealthBar", HealthBar);
  }

  void start() override;
  void update() override;

  /// Whether `target` lies in front of the main camera and strictly inside its view.
  bool I_Can_See(const Transform& target) const;
};

}  // namespace rl
