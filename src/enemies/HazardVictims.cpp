/*
 * Tells hazard volumes whom a collider belongs to, by walking from the collider to the player's
 * vitals or a soldier's damage component. Each lookup returns null as soon as a link is missing,
 * so callers must test the result.
 */
#include "enemies/HazardVictims.h"

#include "enemies/AI.h"
#include "enemies/CharacterDamage.h"
#include "enemies/LocationDamage.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "state/GameLayers.h"

namespace rl::HazardVictims {

FPSPlayer* scenePlayer(Engine& engine) {
  const CameraControl* rig = CameraControl::main(engine);
  SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  return player != nullptr ? player->component<FPSPlayer>() : nullptr;
}

FPSPlayer* playerOf(Collider& collider, FPSPlayer* known) {
  SceneObject& object = collider.object();
  if (FPSPlayer* own = object.componentInParent<FPSPlayer>()) {
    return own;
  }
  // The tag covers a collider outside the player's tree; with `known` null the answer is still
  // null.
  return object.compareTag(kPlayerTag) ? known : nullptr;
}

CharacterDamage* livingSoldierOf(Collider& collider) {
  SceneObject& object = collider.object();
  if (object.layer() != GameLayers::kCharacterHit) {
    return nullptr;
  }
  CharacterDamage* soldier = object.component<CharacterDamage>();
  if (soldier == nullptr) {
    if (const LocationDamage* location = object.component<LocationDamage>()) {
      // A bone has no CharacterDamage of its own, so the soldier is reached through its brain.
      if (const AI* brain = location->AIComponent.get()) {
        soldier = brain->CharacterDamageComponent.get();
      }
    }
  }
  return soldier != nullptr && soldier->hitPoints > 0 ? soldier : nullptr;
}

}  // namespace rl::HazardVictims
