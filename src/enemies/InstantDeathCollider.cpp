#include "enemies/InstantDeathCollider.h"

#include "enemies/HazardVictims.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {

void InstantDeathCollider::onTriggerEnter(Collider& other) {
  if (FPSPlayer* player = HazardVictims::playerOf(other, HazardVictims::scenePlayer(engine()))) {
    // More than the player can ever hold. Armour soaks a hit; it does not save the player
    // here, and is lost with him.
    PlayerPref::IsPickArmor = false;
    player->ApplyDamage(player->maximumHitPoints + 1, nullptr, false);
    return;
  }
  if (RigidBody* body = other.attachedRigidbody()) {
    body->object().setActive(false);
  }
}

}  // namespace rl
