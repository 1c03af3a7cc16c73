#pragma once

#include "platform/core/Component.h"

namespace rl {

class Transform;
struct Collision;

/// A prop hanging in the air (a steel plate on its frame) that drops when it is shot or
/// touched: its physics body starts without gravity, and the first hit or contact plays
/// its sound and lets it fall.
class AppleFall : public Component {
 public:
  static constexpr const char* kTypeName = "AppleFall";

  // ---- state ----
  Transform* myTransform = nullptr;

  template <class V>
  void fields(V& /*v*/) {}

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", &AppleFall::ApplyDamage);
  }

  void awake() override;
  void onCollisionEnter(const Collision& collision) override;

  /// Lets the prop drop, once; the damage is not used.
  void ApplyDamage(float damage);
};

}  // namespace rl
