#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace rl {

class SceneObject;
class WeaponBehavior;

/// The weapons the player carries, on the weapon holder below the main camera
/// (CameraControl::weaponObj). Selecting, switching, dropping and picking up weapons come
/// with the weapons; the player's vitals read which one is in hand.
class PlayerWeapons : public Component {
 public:
  static constexpr const char* kTypeName = "PlayerWeapons";

  /// The carried weapon objects, in selection order.
  std::vector<Ref<SceneObject>> weaponOrder;
  /// Index into weaponOrder of the weapon in hand.
  int currentWeapon = 0;
  /// A weapon switch is under way (no use ray meanwhile).
  bool switching = false;

  template <class V>
  void fields(V& v) {
    v("weaponOrder", weaponOrder);
    v("currentWeapon", currentWeapon);
  }

  /// The behaviour of the weapon in hand, or null when the index or the object holds none.
  WeaponBehavior* CurrentWeaponBehavior() const;
};

}  // namespace rl
