#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace rl {

class AudioSource;
class Collider;
class RigidBody;
class SceneObject;
class Transform;
class WeaponEffects;

/// Something in the level that blows up: an explosive barrel, or a thrown grenade (with its
/// fuse, GrenadeObject). Damage wears its hit points down; at 0 it detonates once: after a
/// short delay the blast hurts everything in line of sight within `radius`, falling off
/// linearly to nothing at the edge, and pushes what it hits. Barrels, mines and breakable
/// props caught in a blast take its damage too, so explosives set each other off in chains.
/// A barrel placed in the level is removed after its sound; a pooled one (a grenade) is
/// made whole again and goes back to the object pool.
class ExplosiveObject : public Component {
 public:
  static constexpr const char* kTypeName = "ExplosiveObject";

  // ---- designer fields ----
  /// Damage it takes before it detonates.
  float hitPoints = 100;
  /// Damage at the centre of the blast.
  float explosionDamage = 200;
  /// Seconds from detonation to the blast.
  float damageDelay = 0.2f;
  /// Push per kilogram of a body caught in the blast.
  float blastForce = 15;
  float radius = 7;
  /// Layers searched for victims: scenery and props, the player's body, hit locations.
  int blastMask = (1 << 0) | (1 << 11) | (1 << 13);
  /// Entry of the object pool this came from; 0 when placed in the level.
  int objectPoolIndex = 0;

  // ---- state ----
  Ref<WeaponEffects> WeaponEffectsComponent;
  /// hitPoints as the level set them, restored when a pooled explosive is reused.
  float initialHitPoints = 100;
  /// The blast's damage for the victim being processed.
  float explosionDamageAmt = 0;
  bool detonated = false;
  /// The blast sound has started.
  bool audioPlayed = false;
  Ref<AudioSource> aSource;
  Transform* myTransform = nullptr;
  /// The victim being processed.
  Ref<Collider> hitCollider;
  Ref<RigidBody> hitRigidbody;

  template <class V>
  void fields(V& v) {
    v("hitPoints", hitPoints);
    v("explosionDamage", explosionDamage);
    v("damageDelay", damageDelay);
    v("blastForce", blastForce);
    v("radius", radius);
    v("blastMask", blastMask);
    v("objectPoolIndex", objectPoolIndex);
  }

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", &ExplosiveObject::ApplyDamage);
    m("ExplosionBarral", &ExplosiveObject::ExplosionBarral);
    m("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
  }

  void start() override;
  void onEnable() override;

  /// Wears the hit points down; at 0 or below it detonates, once.
  void ApplyDamage(float damage);
  /// A hit of 200.
  void ExplosionBarral();
  /// After damageDelay: the explosion, the sound and the blast.
  Sequence Detonate();
  /// Every 0.2 s once the blast sound has ended: removes a level explosive, or gives a pooled
  /// one back to the pool.
  Sequence DetectDestroyed();
  /// Whole again: not detonated, hit points restored, mesh shown.
  void ResetExplosiveObject();

 private:
  /// One object a blast reaches: the collider it is reached through and its damage.
  struct Victim {
    Ref<Collider> collider;
    /// The soldier, or the object itself: what is hurt once.
    const void* who = nullptr;
    float amount = 0;
  };

  void blast();
  void showMesh(bool shown);

  // Kept between blasts, so a chain of them makes no lists of its own.
  std::vector<Ref<Collider>> caught_;
  std::vector<Victim> victims_;
  std::vector<Ref<RigidBody>> pushed_;
};

}  // namespace rl
