/*
 * A scene load only raises a flag; the next after-update spends it, so weapons are granted once
 * per load.
 */
#include "app/ArsenalUnlock.h"

#include "platform/core/Engine.h"
#include "player/CameraControl.h"
#include "player/PlayerWeapons.h"

namespace rl {

void ArsenalUnlock::onSceneLoaded(Engine& /*engine*/, Scene& /*scene*/) {
  pending_ = true;
}

void ArsenalUnlock::onAfterUpdate(Engine& engine) {
  if (!pending_) {
    return;
  }
  // Cleared before the lookup, so a missing rig is not retried.
  pending_ = false;
  const CameraControl* rig = CameraControl::main(engine);
  if (PlayerWeapons* weapons = rig ? rig->weapons() : nullptr) {
    weapons->GiveAllWeaponsAndAmmo();
  }
}

}  // namespace rl
