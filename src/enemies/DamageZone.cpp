/*
 * Each contact is matched against the player first and a living soldier second, and only a match
 * that is dealt damage moves the zone's shared clock on.
 */
#include "enemies/DamageZone.h"

#include "enemies/CharacterDamage.h"
#include "enemies/HazardVictims.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/FPSPlayer.h"

namespace rl {

void DamageZone::start() {
  FPSPlayerComponent = HazardVictims::scenePlayer(engine());
}

void DamageZone::onTriggerStay(Collider& other) {
  const float now = static_cast<float>(engine().time().time);
  if (now < damageTime) {
    return;
  }
  if (FPSPlayer* player = HazardVictims::playerOf(other, FPSPlayerComponent.get())) {
    player->ApplyDamage(damage, nullptr, false);
    // With the default delay, a hurt at 10 s makes contacts before 11.75 s return early; one at
    // exactly 11.75 s gets through.
    damageTime = now + delay;
    return;
  }
  // A corpse lying in the zone takes nothing, and does not use up the zone's period.
  if (CharacterDamage* soldier = HazardVictims::livingSoldierOf(other)) {
    soldier->ApplyDamage(damage, Vec3(0), transform().position(), nullptr, false, false, nullptr,
                         0);
    damageTime = now + delay;
  }
}

}  // namespace rl
