#include "player/PlayerWeapons.h"

#include "platform/core/SceneObject.h"
#include "player/WeaponBehavior.h"

namespace rl {

void PlayerWeapons::start() {}
void PlayerWeapons::update() {}
Sequence PlayerWeapons::SelectWeapon(int /*index*/, bool /*isOffhandThrow*/,
                                     bool /*endOffhandThrow*/) {
  co_return;
}
Sequence PlayerWeapons::DisplayGrenadeSwitch() {
  co_return;
}
void PlayerWeapons::DropWeapon(int /*weapon*/) {}
void PlayerWeapons::UpdateTotalWeapons() {}
void PlayerWeapons::GiveAllWeaponsAndAmmo() {}

WeaponBehavior* PlayerWeapons::CurrentWeaponBehavior() const {
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) {
    return nullptr;
  }
  SceneObject* weapon = weaponOrder[static_cast<size_t>(currentWeapon)].get();
  return weapon ? weapon->component<WeaponBehavior>() : nullptr;
}

}  // namespace rl
