#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

/// A fixed health figure for an enemy: 100 once the enemy it names turns out to carry a
/// damage component.
class EPower : public Component {
 public:
  static constexpr const char* kTypeName = "EPower";

  // ---- designer fields ----
  Ref<SceneObject> enemy;

  // ---- state ----
  int health = 0;

  template <class V>
  void fields(V& v) {
    v("enemy", enemy);
  }

  void start() override;
};

}  // namespace rl
