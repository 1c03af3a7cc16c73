#pragma once

#include "platform/core/Component.h"

namespace rl {

class ExplosiveObject;

/// The fuse of a thrown grenade: `fuseTimeAmt` seconds after the grenade comes out of the
/// pool (the thrower sets how long) it sets off the ExplosiveObject on the same object.
class GrenadeObject : public Component {
 public:
  static constexpr const char* kTypeName = "GrenadeObject";

  /// Seconds from the throw to the blast; set by the weapon that throws it.
  float fuseTimeAmt = 2;

  // ---- state ----
  /// Game time the grenade was switched on (thrown).
  float startTime = 0;
  Ref<ExplosiveObject> ExplosiveObjectComponent;

  template <class V>
  void fields(V& v) {
    v("fuseTimeAmt", fuseTimeAmt);
  }

  void awake() override;
  void onEnable() override;
  void update() override;
};

}  // namespace rl
