#include "enemies/WeaponPickup.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// Every pick-up sound: volume, blend, pitch, nearest and farthest distance.
constexpr float kPickupVolume = 0.75f;
constexpr float kPickupMaxDistance = 500;

}  // namespace

void WeaponPickup::start() {
  myTransform = &transform();
  const CameraControl* rig = CameraControl::main(engine());
  if (rig == nullptr) {
    return;
  }
  if (SceneObject* player = rig->playerObj.get()) {
    const FPSRigidBodyWalker* walker = player->componentInChildren<FPSRigidBodyWalker>(true);
    CapsuleCollider* capsule = walker != nullptr ? walker->capsule() : nullptr;
    Physics* physics = engine().service<Physics>();
    if (capsule != nullptr && physics != nullptr) {
      for (Collider* own : object().components<Collider>()) {
        physics->ignoreCollision(*own, *capsule, true);
      }
    }
  }
  if (const PlayerWeapons* inventory = rig->weapons()) {
    for (const Ref<SceneObject>& ref : inventory->weaponOrder) {
      SceneObject* weapon = ref.get();
      const WeaponBehavior* behavior =
          weapon != nullptr ? weapon->component<WeaponBehavior>() : nullptr;
      if (behavior != nullptr && behavior->weaponNumber == weaponNumber) {
        weaponObj = weapon;
        break;
      }
    }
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
    if (inventory->totalWeapons >= inventory->maxWeapons && given->addsToTotalWeaps) {
      // One weapon must go: the one in hand, or the next droppable one carried.
      int out = inventory->currentWeapon;
      WeaponBehavior* leaving = inventory->weaponBehaviorAt(out);
      if (leaving == nullptr || !leaving->droppable) {
        leaving = nullptr;
        const int count = static_cast<int>(inventory->weaponOrder.size());
        for (int step = 1; step < count; ++step) {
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
    given->dropWillDupe = !removeOnUse;
    inventory->startSequence(inventory->SelectWeapon(given->weaponNumber));
    inventory->UpdateTotalWeapons();
  } else if (given->ammo < given->maxAmmo && removeOnUse && given->meleeSwingDelay == 0) {
    given->ammo = std::min(given->ammo + given->bulletsPerClip, given->maxAmmo);
  } else {
    if (fullSound && PlayerPref::IsSoundOn) {
      PlayAudioAtPos::PlayClipAt(engine(), fullSound, transform().position(), kPickupVolume, 1, 1,
                                 1, kPickupMaxDistance);
    }
    return;
  }
  RemovePickup();
}

Sequence WeaponPickup::DestroyWeapon(float waitTime) {
  startTime = static_cast<float>(engine().time().time);
  removeTime = waitTime;
  while (static_cast<float>(engine().time().time) - startTime <= waitTime) {
    co_await nextFrame();
  }
  WeaponEffects::RecycleBulletMarks(object());
  engine().destroy(object());
}

void WeaponPickup::RemovePickup() {
  if (pickupSound && PlayerPref::IsSoundOn) {
    PlayAudioAtPos::PlayClipAt(engine(), pickupSound, transform().position(), kPickupVolume, 1, 1,
                               1, kPickupMaxDistance);
  }
  if (removeOnUse) {
    WeaponEffects::RecycleBulletMarks(object());
    engine().destroy(object());
  }
}

}  // namespace rl
