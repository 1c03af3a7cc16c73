#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// The player's shot and explosion effects.
class WeaponEffects : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponEffects";

  /// Template spawned where something explodes (a particle burst); none shows only the log line.
  std::string explosionTemplate;
  /// Seconds before a spawned explosion is removed.
  float explosionLifetime = 3;

  template <class V>
  void fields(V& v) {
    v("explosionTemplate", explosionTemplate);
    v("explosionLifetime", explosionLifetime);
  }

  /// An explosion at `position`.
  void ExplosionEffect(const Vec3& position);
};

}  // namespace rl
