#include "player/HitReceivers.h"

#include "enemies/AI.h"
#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "enemies/CharacterDamage.h"
#include "enemies/ExplosiveObject.h"
#include "enemies/LocationDamage.h"
#include "enemies/MineExplosion.h"
#include "mission/ComputerDestroy.h"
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

/// A mine's body (its trigger sphere takes no hits).
bool damageMine(SceneObject& target, float damage) {
  MineExplosion* mine = target.component<MineExplosion>();
  if (mine == nullptr || mine->isRadiusCollider) {
    return false;
  }
  mine->ApplyDamage(damage);
  return true;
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

/// A computer of the extra task (it counts only its first hit).
bool fireAtComputer(SceneObject& target) {
  ComputerDestroy* computer = target.component<ComputerDestroy>();
  if (computer == nullptr) {
    return false;
  }
  computer->FireAtComputer();
  return true;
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
