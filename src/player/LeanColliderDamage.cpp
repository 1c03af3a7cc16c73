#include "player/LeanColliderDamage.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"

namespace rl {

void LeanColliderDamage::start() {
  Camera* mainCamera = Camera::main(engine());
  CameraControl* rig = mainCamera ? mainCamera->object().component<CameraControl>() : nullptr;
  SceneObject* player = rig ? rig->playerObj.get() : nullptr;
  FPSPlayerComponent = player ? player->component<FPSPlayer>() : nullptr;
}

void LeanColliderDamage::ApplyDamage(float damage) {
  if (FPSPlayer* player = FPSPlayerComponent.get()) {
    player->ApplyDamage(damage, nullptr, false);
  }
}

}  // namespace rl
