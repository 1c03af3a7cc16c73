#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace rl {

class ParticleSystem;
class Transform;

/// A prop that breaks when shot or caught in a blast (a wooden crate): once its hit points
/// are spent it bursts into its particles, sounds, hides its mesh and collider, and is
/// removed once the last particle has gone. Bullet marks stuck to it go back to the pool
/// first, so they are not lost with it.
class BreakableObject : public Component {
 public:
  static constexpr const char* kTypeName = "BreakableObject";

  // ---- designer fields ----
  float hitPoints = 150;
  /// The burst of the break, on the same object (found there when unset).
  Ref<ParticleSystem> breakParticles;

  // ---- state ----
  bool broken = false;
  Transform* myTransform = nullptr;

  template <class V>
  void fields(V& v) {
    v("hitPoints", hitPoints);
    v("breakParticles", breakParticles);
    v("broken", broken);
  }

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", &BreakableObject::ApplyDamage);
  }

  void awake() override;

  /// Takes `damage` off the hit points and breaks the prop when they are spent (once).
  void ApplyDamage(float damage);
  /// Every 0.1 s: returns stuck bullet marks to the pool; removes the prop once its burst
  /// has no particles left. A prop without particles stays, hidden.
  Sequence DetectBroken();
};

}  // namespace rl
