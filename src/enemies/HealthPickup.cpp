#include "enemies/HealthPickup.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "player/FPSPlayer.h"

namespace rl {

void HealthPickup::PickUpItem(SceneObject& player) {
  if (used_) {
    return;
  }
  FPSPlayer* vitals = player.component<FPSPlayer>();
  if (!vitals) {
    Log::warning("HealthPickup on {}: {} has no FPSPlayer to heal; the kit stays", object().path(),
                 player.path());
    return;
  }
  used_ = true;
  vitals->HealPlayer(healthToAdd, false);
  engine().destroy(object());
}

void HealthPickup::PickUpItemByPath(std::string playerPath) {
  SceneObject* player = engine().find(playerPath);
  if (!player) {
    Log::warning("HealthPickup on {}: no player object \"{}\" to heal; the kit stays",
                 object().path(), playerPath);
    return;
  }
  PickUpItem(*player);
}

}  // namespace rl
