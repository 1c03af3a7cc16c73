#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace rl {

class SceneObject;

/// An object that wakes dormant enemies when the player uses it (a crate opened, a
/// switch thrown): the objects listed are switched off when the level starts and switched
/// on by the use action's "ActivateObject".
class MonsterItemTrap : public Component {
 public:
  static constexpr const char* kTypeName = "MonsterItemTrap";

  /// The sleepers this object wakes.
  std::vector<Ref<SceneObject>> npcsToTrigger;

  template <class V>
  void fields(V& v) {
    v("npcsToTrigger", npcsToTrigger);
  }

  template <class M>
  static void methods(M& m) {
    m("ActivateObject", &MonsterItemTrap::ActivateObject);
  }

  void start() override;

  /// The player's use: every sleeper wakes.
  void ActivateObject();
};

}  // namespace rl
