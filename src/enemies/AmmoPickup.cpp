/*
 * Turns a use of the item into reserve rounds for the current gun. PickUpItem checks the slot and
 * the room left before it changes any count, so a refused pickup leaves both gun and item usable.
 * After a successful one it updates the shared ammo record, gives notice and sound, and may start
 * a weapon selection. Removal comes last, through the pool or by destruction.
 */
#include "enemies/AmmoPickup.h"

#include <algorithm>

#include "enemies/PickupSupport.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/VellObjectPool.h"
#include "player/CameraControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"
#include "state/PlayerPref.h"

namespace rl {

void AmmoPickup::onEnable() {
  used_ = false;
}

void AmmoPickup::start() {
  myTransform = &transform();
  pickup::ignorePlayerBody(object());
  Ob_GPmanaer = pickup::missionManager(engine());
  if (PlayerWeapons* weapons = inventory()) {
    weaponObj = pickup::weaponNumbered(*weapons, weaponNumber);
  }
}

PlayerWeapons* AmmoPickup::inventory() {
  // The lookup repeats for as long as the reference is empty, so an item started before the camera
  // rig exists can still find the weapons when used.
  if (!PlayerWeaponsComponent) {
    const CameraControl* rig = CameraControl::main(engine());
    PlayerWeaponsComponent = rig != nullptr ? rig->weapons() : nullptr;
  }
  return PlayerWeaponsComponent.get();
}

void AmmoPickup::PickUpItem() {
  PlayerWeapons* weapons = inventory();
  if (used_ || weapons == nullptr) {
    return;
  }
  // The rounds always go to the gun in hand, whatever the item was placed for.
  weaponNumber = PlayerPref::CurrentGunIndex;
  const int slot = weaponNumber;
  // The check must precede the cast: a slot of -1 would become a huge size_t index.
  if (slot < 0 || slot >= static_cast<int>(weapons->weaponOrder.size())) {
    return;
  }
  weaponObj = weapons->weaponOrder[static_cast<size_t>(slot)];
  WeaponBehaviorComponent = weapons->weaponBehaviorAt(slot);
  WeaponBehavior* receiver = WeaponBehaviorComponent.get();
  if (receiver == nullptr || receiver->ammo >= receiver->maxAmmo) {
    return;
  }

  // With 80 rounds held, a most of 90 and 30 to add, the gun ends at 90 and the other 20 are lost.
  receiver->ammo = std::min(receiver->ammo + ammoToAdd, receiver->maxAmmo);
  if (receiver == weapons->CurrentWeaponBehavior()) {
    // The magazine notice writes the counts from the record: give it the new reserve now
    // rather than with the weapon's next frame.
    PlayerPref::Ammo = receiver->ammo;
  }
  if (GP_manager* manager = Ob_GPmanaer.get()) {
    manager->magzinefullanimation();
  }
  if (PlayerPref::IsSoundOn) {
    pickup::playSound(engine(), pickupSound, transform().position());
  }
  if (!receiver->haveWeapon && !receiver->doReload && !receiver->nonReloadWeapon) {
    receiver->haveWeapon = true;
    weapons->startSequence(weapons->SelectWeapon(weaponNumber));
  }
  if (removeOnUse) {
    // Set before removal, so another call on the same item stops at the guard above.
    used_ = true;
    FreePooledObjects();
    removeItem();
  }
}

void AmmoPickup::FreePooledObjects() {
  WeaponEffects::RecycleBulletMarks(object());
}

void AmmoPickup::removeItem() {
  if (objectPoolIndex == 0) {
    engine().destroy(object());
    return;
  }
  if (VellObjectPool* pool = VellObjectPool::instance(engine())) {
    pool->RecyclePooledObj(objectPoolIndex, object());
  } else {
    object().setActive(false);
  }
}

}  // namespace rl
