/*
 * Looks the player up once, at start, through the camera rig and forwards damage to it; if either
 * was absent then, hits do nothing.
 */
#include "player/LeanColliderDamage.h"

#include "platform/core/Engine.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"

namespace rl {

void LeanColliderDamage::start() {
  CameraControl* rig = CameraControl::main(engine());
  SceneObject* player = rig ? rig->playerObj.get() : nullptr;
  FPSPlayerComponent = player ? player->component<FPSPlayer>() : nullptr;
}

void LeanColliderDamage::ApplyDamage(float damage) {
  if (FPSPlayer* player = FPSPlayerComponent.get()) {
    player->ApplyDamage(damage, nullptr, false);
  }
}

}  // namespace rl
