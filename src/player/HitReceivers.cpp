#include "player/HitReceivers.h"

#include "enemies/AppleFall.h"
#include "enemies/BreakableObject.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {

bool damageAppleFall(SceneObject& target, float damage) {
  AppleFall* prop = target.component<AppleFall>();
  if (prop == nullptr) {
    return false;
  }
  prop->ApplyDamage(damage);
  return true;
}

bool damageBreakable(SceneObject& target, float damage) {
  BreakableObject* prop = target.component<BreakableObject>();
  if (prop == nullptr) {
    return false;
  }
  prop->ApplyDamage(damage);
  return true;
}

// The receivers below belong to the explosives, mines, enemies and mission objectives,
// which fill them in; until then no object has them.

bool damageExplosive(SceneObject& /*target*/, float /*damage*/) {
  return false;
}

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
      .appleFall = damageAppleFall,
      .breakable = damageBreakable,
      .explosive = damageExplosive,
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
