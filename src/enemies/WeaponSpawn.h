#pragma once

#include "platform/core/Component.h"

namespace rl {

class SceneObject;

/// A place where a gun lies again some time after it was taken: the first copy of
/// gunPrefab appears at once at the spawn point, and a new one spawnTime seconds after
/// the last one was taken.
class WeaponSpawn : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponSpawn";

  // ---- designer fields ----
  /// The gun pick-up to place (a template, "#NAME").
  Ref<SceneObject> gunPrefab;
  /// Seconds between a gun being taken and the next one appearing.
  float spawnTime = 30;

  // ---- state ----
  /// The gun lying here now, or none.
  Ref<SceneObject> gunInstance;
  /// Seconds until the next gun appears; held at spawnTime while a gun lies here.
  float timeLeft = 0;

  template <class V>
  void fields(V& v) {
    v("gunPrefab", gunPrefab);
    v("spawnTime", spawnTime);
    v("gunInstance", gunInstance);
    v("timeLeft", timeLeft);
  }

  void start() override;
  void update() override;
};

}  // namespace rl
