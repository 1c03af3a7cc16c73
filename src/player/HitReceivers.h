#pragma once

#include "platform/core/Math.h"

namespace rl {

class SceneObject;
class Transform;

/// What a character's hit location is told about a player's shot.
struct CharacterShot {
  float damage = 0;
  /// The shot's direction.
  Vec3 attackDir{0};
  /// Where the shot came from (the player's camera).
  Vec3 attackerPos{0};
  /// The weapon that fired.
  Transform* attacker = nullptr;
};

/// The components a player's shot can damage or set off, reached from the weapon's hit
/// resolution in this one place. Each entry looks for its component on the object it is
/// given and, when the object has it (and it may take the hit), passes the shot on and
/// returns true; an object without it returns false. The weapon reads the table through
/// `hitReceivers()`, so a test may swap an entry for one that records the call.
struct HitReceivers {
  using Damage = bool (*)(SceneObject& target, float damage);
  using Shot = bool (*)(SceneObject& target, const CharacterShot& shot);
  using Trigger = bool (*)(SceneObject& target);

  /// A hanging prop that drops (`AppleFall.ApplyDamage`).
  Damage appleFall;
  /// A breakable prop (`BreakableObject.ApplyDamage`).
  Damage breakable;
  /// An explosive barrel or grenade (`ExplosiveObject.ApplyDamage`).
  Damage explosive;
  /// A land mine (`MineExplosion.ApplyDamage`).
  Damage mine;
  /// An enemy's body whose AI is enabled (`CharacterDamage.ApplyDamage`).
  Shot character;
  /// An enemy's hit location whose AI is enabled (`LocationDamage.ApplyDamage`).
  Shot location;
  /// A hostage, on the root of the hit object (`Hostage.Die`).
  Trigger hostage;
  /// A computer target (`ComputerDestroy.FireAtComputer`).
  Trigger computer;
  /// A suicide attacker, on the hit object or above it (`Suicide.Shot`).
  Trigger suicide;

  /// The receivers the game has.
  static HitReceivers defaults();
};

/// The table the player's weapons use.
HitReceivers& hitReceivers();

}  // namespace rl
