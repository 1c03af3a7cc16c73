#include "mission/EPower.h"

#include "enemies/CharacterDamage.h"

namespace rl {

namespace {

/// The health an enemy with a damage component counts as.
constexpr int kEnemyHealth = 100;

}  // namespace

void EPower::start() {
  if (const SceneObject* target = enemy.get();
      target != nullptr && target->component<CharacterDamage>() != nullptr) {
    health = kEnemyHealth;
  }
}

}  // namespace rl
