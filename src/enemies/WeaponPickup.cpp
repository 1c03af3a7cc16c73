#include "enemies/WeaponPickup.h"

namespace rl {

void WeaponPickup::start() {}
void WeaponPickup::PickUpItem() {}
Sequence WeaponPickup::DestroyWeapon(float /*waitTime*/) {
  co_return;
}
void WeaponPickup::RemovePickup() {}

}  // namespace rl
