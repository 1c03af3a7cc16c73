/*
 * Lets the player take a food item, with the eating and the sounds left to shared pickup helpers
 * whose results decide whether the item goes. The player is looked up at start and again on each
 * use; without one, the item stays untouched.
 */
#include "enemies/FoodPickup.h"

#include "enemies/PickupSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/FPSPlayer.h"
#include "player/WeaponEffects.h"

namespace rl {

void FoodPickup::start() {
  myTransform = &transform();
  pickup::ignorePlayerBody(object());
  player();
}

FPSPlayer* FoodPickup::player() {
  return pickup::findPlayer(engine(), playerObj, FPSPlayerComponent);
}

void FoodPickup::PickUpItem() {
  FPSPlayer* vitals = player();
  if (used_ || vitals == nullptr) {
    return;
  }
  const bool taken = pickup::takeRation(*vitals, vitals->usePlayerHunger, vitals->hungerPoints,
                                        hungerToRemove, healthToRestore, &FPSPlayer::UpdateHunger);
  if (pickup::soundRation(object(), taken, removeOnUse, pickupSound, fullSound)) {
    // Marked first: removed outside a frame, the item is gone at once.
    used_ = true;
    // The marks go back before destroy, while the object they stick to still exists.
    FreePooledObjects();
    engine().destroy(object());
  }
}

void FoodPickup::FreePooledObjects() {
  WeaponEffects::RecycleBulletMarks(object());
}

}  // namespace rl
