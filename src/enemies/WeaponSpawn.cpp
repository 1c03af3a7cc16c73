/*
 * Counts down by frame time while no gun lies at the spawn point, then places a copy of the prefab
 * and refills the count.
 */
#include "enemies/WeaponSpawn.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rl {

void WeaponSpawn::start() {
  if (!gunPrefab) {
    Log::warning("WeaponSpawn on {}: no gunPrefab to place; nothing will appear here",
                 object().path());
  }
}

void WeaponSpawn::update() {
  if (gunInstance) {
    timeLeft = spawnTime;
    return;
  }
  // From its default of 0 the count goes below zero on the first update, so the first gun does not
  // wait.
  timeLeft -= engine().time().deltaTime;
  if (timeLeft > 0) {
    return;
  }
  if (SceneObject* original = gunPrefab.get()) {
    gunInstance = engine().spawn(*original, transform().position(), transform().rotation());
  }
  timeLeft = spawnTime;
}

}  // namespace rl
