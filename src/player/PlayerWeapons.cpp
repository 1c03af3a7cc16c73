#include "player/PlayerWeapons.h"

#include "platform/core/SceneObject.h"
#include "player/WeaponBehavior.h"

namespace rl {

WeaponBehavior* PlayerWeapons::CurrentWeaponBehavior() const {
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) {
    return nullptr;
  }
  SceneObject* weapon = weaponOrder[static_cast<size_t>(currentWeapon)].get();
  return weapon ? weapon->component<WeaponBehavior>() : nullptr;
}

}  // namespace rl
