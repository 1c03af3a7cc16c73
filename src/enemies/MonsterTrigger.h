#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace rl {

class Collider;
class SceneObject;

/// A zone that wakes dormant enemies: the objects listed are switched off when the level
/// starts and switched on when the player walks in; the zone then goes.
class MonsterTrigger : public Component {
 public:
  static constexpr const char* kTypeName = "MonsterTrigger";

  /// The sleepers this zone wakes.
  std::vector<Ref<SceneObject>> npcsToTrigger;

  template <class V>
  void fields(V& v) {
    v("npcsToTrigger", npcsToTrigger);
  }

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rl
