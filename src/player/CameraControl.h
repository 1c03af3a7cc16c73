#pragma once

#include "platform/core/Component.h"

namespace rl {

class SceneObject;

/// The camera rig on the main camera. Other components reach the player and the weapon
/// holder through it.
class CameraControl : public Component {
 public:
  static constexpr const char* kTypeName = "CameraControl";

  /// The player object ("FPS Player").
  Ref<SceneObject> playerObj;
  /// The weapon holder below the camera.
  Ref<SceneObject> weaponObj;

  template <class V>
  void fields(V& v) {
    v("playerObj", playerObj);
    v("weaponObj", weaponObj);
  }
};

}  // namespace rl
