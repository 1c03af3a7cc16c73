#include "player/HitReceivers.h"

#include "enemies/AI.h"
#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "enemies/CharacterDamage.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/LocationDamage.h"
#include "mission/Hostage.h"
#include "mission/Suicide.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {

/// Passes the damage to the object's T, when it has one.
template <class T>
bool damageWith(SceneObject& target, float damage) {
  T* receiver = target.component<T>();
  if (receiver == nullptr) {
    return false;
  }
  receiver->ApplyDamage(damage);
  return true;
}

// The receivers of the mines and mission objectives below find nothing until those
// components exist.

bool damageMine(SceneObject& /*target*/, float /*damage*/) {
  return false;
}

/// A soldier's body hit directly, while its brain runs (a dead one takes no more hits).
bool damageCharacter(SceneObject& target, const CharacterShot& shot) {
  CharacterDamage* character = target.component<CharacterDamage>();
  const AI* brain = character != nullptr ? character->AIComponent.get() : nullptr;
  if (brain == nullptr || !brain->enabled()) {
    return false;
  }
  character->ApplyDamage(shot.damage, shot.attackDir, shot.attackerPos, shot.attacker, true, false,
                         nullptr, 0);
  return true;
}

/// One hit location of a soldier whose brain runs.
bool damageLocation(SceneObject& target, const CharacterShot& shot) {
  LocationDamage* location = target.component<LocationDamage>();
  const AI* brain = location != nullptr ? location->AIComponent.get() : nullptr;
  if (brain == nullptr || !brain->enabled()) {
    return false;
  }
  location->ApplyDamage(shot.damage, shot.attackDir, shot.attackerPos, shot.attacker, true, false);
  return true;
}

/// A hostage, found on the root of what was hit; a dead one takes the shot and nothing more.
bool killHostage(SceneObject& root) {
  Hostage* hostage = root.component<Hostage>();
  if (hostage == nullptr) {
    return false;
  }
  hostage->Die();
  return true;
}

bool fireAtComputer(SceneObject& /*target*/) {
  return false;
}

/// A suicide attacker, hit anywhere on his body: his vest goes off where he stands.
bool setOffSuicider(SceneObject& target) {
  Suicide* attacker = target.componentInParent<Suicide>();
  if (attacker == nullptr || attacker->isDead) {
    return false;
  }
  attacker->Shot();
  return true;
}

}  // namespace

HitReceivers HitReceivers::defaults() {
  return HitReceivers{
      .appleFall = damageWith<AppleFall>,
      .breakable = damageWith<BreakableObject>,
      .explosive = damageWith<ExplosiveObject>,
      .mine = damageMine,
      .character = damageCharacter,
      .location = damageLocation,
      .hostage = killHostage,
      .computer = fireAtComputer,
      .suicide = setOffSuicider,
  };
}

HitReceivers& hitReceivers() {
  static HitReceivers table = HitReceivers::defaults();
  return table;
}

}  // namespace rl
