/*
 * A use finds the player and offers the ration to the thirst meter; a refusal plays fullSound and
 * leaves the item, while success plays pickupSound and, with removeOnUse set, destroys it.
 */
#include "enemies/DrinkPickup.h"

#include "enemies/PickupSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/WeaponEffects.h"

namespace rl {

void DrinkPickup::start() {
  myTransform = &transform();
  pickup::ignorePlayerBody(object());
  player();
}

FPSPlayer* DrinkPickup::player() {
  // The search repeats on each call until it succeeds, so a player not yet there at start is still
  // found at a later use.
  if (!FPSPlayerComponent) {
    const CameraControl* rig = CameraControl::main(engine());
    playerObj = rig != nullptr ? rig->playerObj.get() : nullptr;
    SceneObject* body = playerObj.get();
    FPSPlayerComponent = body != nullptr ? body->component<FPSPlayer>() : nullptr;
  }
  return FPSPlayerComponent.get();
}

void DrinkPickup::PickUpItem() {
  FPSPlayer* vitals = player();
  if (used_ || vitals == nullptr) {
    return;
  }
  if (!pickup::takeRation(*vitals, vitals->usePlayerThirst, vitals->thirstPoints, thirstToRemove,
                          healthToRestore, &FPSPlayer::UpdateThirst)) {
    pickup::playSound(engine(), fullSound, transform().position());
    return;
  }
  pickup::playSound(engine(), pickupSound, transform().position());
  if (removeOnUse) {
    // Set before the destroy, so another use of the same item returns early; a reusable item never
    // sets it.
    used_ = true;
    FreePooledObjects();
    engine().destroy(object());
  }
}

void DrinkPickup::FreePooledObjects() {
  WeaponEffects::RecycleBulletMarks(object());
}

}  // namespace rl
