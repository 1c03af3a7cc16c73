#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

/// Removes a dead soldier's body (the ragdoll, or the corpse that replaced it) once it has
/// lain for bodyStayTime, keeping the gun it dropped.
class RemoveBody : public Component {
 public:
  static constexpr const char* kTypeName = "RemoveBody";

  float bodyStayTime = 15;
  /// Kept when the body goes: detached from it first.
  Ref<SceneObject> GunPickup;

  // ---- state ----
  /// When the component started (its timer).
  float startTime = 0;

  template <class V>
  void fields(V& v) {
    v("bodyStayTime", bodyStayTime);
    v("GunPickup", GunPickup);
  }

  void onEnable() override;
  void fixedUpdate() override;
};

}  // namespace rl
