#pragma once

#include "platform/core/Component.h"

namespace rl {

class FPSPlayer;

/// On the player's lean collider (the small capsule that leaning pushes out past cover):
/// a shot that hits it hurts the player as a hit on the body does.
class LeanColliderDamage : public Component {
 public:
  static constexpr const char* kTypeName = "LeanColliderDamage";

  /// The player's vitals, found at start through the main camera's rig.
  Ref<FPSPlayer> FPSPlayerComponent;

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", &LeanColliderDamage::ApplyDamage);
  }

  void start() override;
  /// Passes the damage to the player: no attacker, not a melee blow.
  void ApplyDamage(float damage);
};

}  // namespace rl
