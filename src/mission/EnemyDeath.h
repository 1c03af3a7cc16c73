#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace rl {

/// A fallen enemy's death pose, picked at random: at start its animator plays "Die forward"
/// or "Die backwards" with even odds; `stopanimation` (bound to the clip's end) holds the
/// last pose by switching the animator off.
class EnemyDeath : public Component {
 public:
  static constexpr const char* kTypeName = "EnemyDeath";
  static constexpr const char* kDieForward = "Die forward";
  static constexpr const char* kDieBackwards = "Die backwards";

  // ---- designer fields ----
  /// The animator that plays the fall (found on the object or below it when unset).
  Ref<Animator> anim;

  template <class V>
  void fields(V& v) {
    v("anim", anim);
  }

  template <class M>
  static void methods(M& m) {
    m("stopanimation", &EnemyDeath::stopanimation);
  }

  void start() override;
  void stopanimation();
};

}  // namespace rl
