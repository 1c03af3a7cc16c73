#pragma once

#include "platform/core/Component.h"

namespace rl {

class Collider;
class FPSPlayer;

/// A trigger volume that hurts whoever stands in it (a burning oil patch, a live puddle):
/// `damage` every `delay` seconds. One clock serves the whole zone, so with the player and
/// a soldier both inside only one of them is hurt each period.
class DamageZone : public Component {
 public:
  static constexpr const char* kTypeName = "DamageZone";

  // ---- designer fields ----
  float damage = 1;
  /// Seconds between two hurts of the zone.
  float delay = 1.75f;

  // ---- state ----
  /// Game time before which the zone hurts no one.
  float damageTime = 0;
  Ref<FPSPlayer> FPSPlayerComponent;

  template <class V>
  void fields(V& v) {
    v("damage", damage);
    v("delay", delay);
  }

  void start() override;
  void onTriggerStay(Collider& other) override;
};

}  // namespace rl
