#include "player/HitReceivers.h"

#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "enemies/ExplosiveObject.h"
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

// The receivers below belong to the mines, enemies and mission objectives, which fill them
// in; until then no object has them.

bool damageMine(SceneObject& /*target*/, float /*damage*/) {
  return false;
}

bool damageCharacter(SceneObject& /*target*/, const CharacterShot& /*shot*/) {
  return false;
}

bool damageLocation(SceneObject& /*target*/, const CharacterShot& /*shot*/) {
  return false;
}

bool killHostage(SceneObject& /*root*/) {
  return false;
}

bool fireAtComputer(SceneObject& /*target*/) {
  return false;
}

bool setOffSuicider(SceneObject& /*target*/) {
  return false;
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
