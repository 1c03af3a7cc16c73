#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class Collider;
class Transform;

/// A pop-up figure by the road: it hides while the player is far or looks away, comes
/// out ("idle") once it is seen within `seeDistance`, always turns to face its target, and
/// blows up for good when the player's vehicle ("colSuspension") runs into it.
class snowman : public Component {
 public:
  static constexpr const char* kTypeName = "snowman";
  /// The figure's states.
  static constexpr const char* kHidden = "hidden";
  static constexpr const char* kIdle = "idle";
  /// The animator flag that keeps it hidden, and the state that hides it.
  static constexpr const char* kHiddenFlag = "hidden";
  static constexpr const char* kHideState = "snowman_hide";
  /// The collider that sets it off.
  static constexpr const char* kVehicleCollider = "colSuspension";

  // ---- designer fields ----
  /// What it looks at and measures its distance to (the player).
  Ref<SceneObject> targetObj;
  float seeDistance = 60;
  /// Template of what is left when it blows up.
  std::string exploderObj;

  // ---- state ----
  Ref<Animator> anim;
  std::string behaviour = kHidden;
  /// Metres to the target.
  float n = 0;
  /// Seen by some camera this frame.
  bool isVisible = false;

  template <class V>
  void fields(V& v) {
    v("targetObj", targetObj);
    v("seeDistance", seeDistance);
    v("exploderObj", exploderObj);
    v("behaviour", behaviour);
  }

  template <class M>
  static void methods(M& m) {
    m("reset", &snowman::reset);
  }

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  /// Back in hiding: active, state "hidden", the animator hiding it.
  void reset();

 private:
  void faceTarget(const Vec3& target);
};

}  // namespace rl
