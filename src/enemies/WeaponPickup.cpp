/*
 * Turns a weapon lying in the level into one the player carries, or into ammunition if it is
 * already carried. The weapon object is looked up in the inventory once at start, and PickUpItem
 * does nothing without it. A successful pickup ends in RemovePickup, which plays the sound and
 * destroys the item if removeOnUse is set, while a refused one plays fullSound and leaves the item
 * in place.
 */
#include "enemies/WeaponPickup.h"

#include <algorithm>

#include "enemies/PickupSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/CameraControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"
#include "state/PlayerPref.h"

namespace rl {

void WeaponPickup::start() {
  myTransform = &transform();
  pickup::ignorePlayerBody(object());
  const CameraControl* rig = CameraControl::main(engine());
  if (const PlayerWeapons* inventory = rig != nullptr ? rig->weapons() : nullptr) {
    weaponObj = pickup::weaponNumbered(*inventory, weaponNumber);
  }
}

void WeaponPickup::PickUpItem() {
  const CameraControl* rig = CameraControl::main(engine());
  PlayerWeapons* inventory = rig != nullptr ? rig->weapons() : nullptr;
  SceneObject* weapon = weaponObj.get();
  WeaponBehavior* given = weapon != nullptr ? weapon->component<WeaponBehavior>() : nullptr;
  if (inventory == nullptr || given == nullptr) {
    return;
  }

  if (!given->haveWeapon) {
    // Room is made only for a weapon that counts towards the total.
    if (inventory->totalWeapons >= inventory->maxWeapons && given->addsToTotalWeaps) {
      // One weapon must go: the one in hand, or the next droppable one carried.
      int out = inventory->currentWeapon;
      WeaponBehavior* leaving = inventory->weaponBehaviorAt(out);
      if (leaving == nullptr || !leaving->droppable) {
        leaving = nullptr;
        const int count = static_cast<int>(inventory->weaponOrder.size());
        for (int step = 1; step < count; ++step) {
          // Searches onward from the weapon in hand and wraps round. With weapon 3 in hand and
          // five slots it tries 4, 0, 1 and 2, and slot 0 is never given up.
          const int index = (inventory->currentWeapon + step) % count;
          WeaponBehavior* candidate = inventory->weaponBehaviorAt(index);
          if (candidate != nullptr && candidate->haveWeapon && candidate->droppable && index != 0) {
            leaving = candidate;
            out = index;
            break;
          }
        }
        weaponToDrop = out;
      }
      if (leaving != nullptr) {
        // DropWeapon is used only if this pickup disappears and neither weapon is marked as a
        // duplicate; otherwise the old weapon is just taken from the player.
        if (removeOnUse && !leaving->dropWillDupe && !given->dropWillDupe) {
          inventory->DropWeapon(out);
        } else {
          leaving->haveWeapon = false;
          leaving->dropWillDupe = false;
          given->dropWillDupe = true;
        }
      }
    }
    given->haveWeapon = true;
    // A pickup that stays in the level marks its weapon, so a later swap does not pass it to
    // DropWeapon.
    given->dropWillDupe = !removeOnUse;
    // Runs on the inventory because this pickup may be destroyed at the end of the call.
    inventory->startSequence(inventory->SelectWeapon(given->weaponNumber));
    inventory->UpdateTotalWeapons();
  } else if (given->ammo < given->maxAmmo && removeOnUse && given->meleeSwingDelay == 0) {
    // Capped at the maximum: 50 rounds plus a clip of 30 with a limit of 70 gives 70. Full
    // ammunition, a nonzero meleeSwingDelay or a pickup that stays leads to the refusal below.
    given->ammo = std::min(given->ammo + given->bulletsPerClip, given->maxAmmo);
  } else {
    if (PlayerPref::IsSoundOn) {
      pickup::playSound(engine(), fullSound, transform().position());
    }
    return;
  }
  RemovePickup();
}

Sequence WeaponPickup::DestroyWeapon(float waitTime) {
  startTime = static_cast<float>(engine().time().time);
  removeTime = waitTime;
  // Checked once a frame, so removal comes on the first frame past waitTime.
  while (static_cast<float>(engine().time().time) - startTime <= waitTime) {
    co_await nextFrame();
  }
  FreePooledObjects();
  engine().destroy(object());
}

void WeaponPickup::RemovePickup() {
  if (PlayerPref::IsSoundOn) {
    pickup::playSound(engine(), pickupSound, transform().position());
  }
  if (removeOnUse) {
    // Bullet marks are recycled while the object still exists, before it is destroyed.
    FreePooledObjects();
    engine().destroy(object());
  }
}

void WeaponPickup::FreePooledObjects() {
  WeaponEffects::RecycleBulletMarks(object());
}

}  // namespace rl
