#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Physics.h"

namespace rl {

class MinimapMarker;
class WeaponEffects;

/// A land mine. The mine is a body (this component, a box collider and the mesh) with a
/// child trigger sphere that carries a second MineExplosion with `isRadiusCollider` set.
/// Stepping into the sphere (the player, a soldier, anything with a body) sets the mine
/// off with a beep and, `damageDelay` later, the blast; a shot sets it off too, the blast
/// following after the same delay. The blast deals the full `explosionDamage` to every
/// victim within 1.5 × `radius` that has a clear line to the mine, one blow per object,
/// and sets off barrels and other mines in reach. The mine is removed once its blast has
/// been dealt, and never earlier than 0.2 s after the explosion is drawn.
class MineExplosion : public Component {
 public:
  static constexpr const char* kTypeName = "MineExplosion";

  // ---- designer fields ----
  /// Damage to every victim in line of sight: there is no fall-off.
  float explosionDamage = 200;
  /// Seconds from being set off to the blast.
  float damageDelay = 0.2f;
  /// Push per kilogram of a body caught in the blast.
  float blastForce = 15;
  /// The blast sound and the warning beep when stepped on.
  AudioClipPtr explosionFX;
  AudioClipPtr beepFx;
  /// The trigger sphere, not the body.
  bool isRadiusCollider = false;
  /// Layers of the victims and of what blocks the blast's line.
  int blastMask = (1 << 0) | (1 << 11) | (1 << 13);
  /// The ground the mine settles on.
  int initPosMask = 1 << 0;
  /// The mine's marker on the minimap (on an object of its own).
  Ref<MinimapMarker> MMIcon;

  // ---- state ----
  Ref<WeaponEffects> WeaponEffectsComponent;
  /// The child sphere's radius; the blast reaches 1.5 × this.
  float radius = 0;
  /// The blast sound has started.
  bool audioPlayed = false;
  /// Set off by stepping on it (the beep and the delay come first).
  bool triggered = false;
  bool detonated = false;
  /// The line-of-sight hit of the victim being processed; the ground found at start.
  RaycastHit hit;
  RaycastHit hitInit;

  template <class V>
  void fields(V& v) {
    v("explosionDamage", explosionDamage);
    v("damageDelay", damageDelay);
    v("blastForce", blastForce);
    v("explosionFX", explosionFX);
    v("beepFx", beepFx);
    v("isRadiusCollider", isRadiusCollider);
    v("blastMask", blastMask);
    v("initPosMask", initPosMask);
    v("MMIcon", MMIcon);
  }

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", &MineExplosion::ApplyDamage);
    m("AlignToGround", &MineExplosion::AlignToGround);
  }

  void start() override;
  void onTriggerEnter(Collider& other) override;

  /// A shot or another blast: sets the body off, once. The sphere ignores it.
  void ApplyDamage(float damage);
  /// The explosion and the blast: after the beep and damageDelay when stepped on, the
  /// blast damageDelay after the explosion when shot.
  Sequence Detonate();
  /// Removes the mine (and the bullet marks stuck to it) once the blast has been dealt
  /// and 0.2 s have passed since the explosion.
  Sequence DetectDestroyed();
  /// Turns the mine to the ground's slope below it and sets it on the ground; a mine with
  /// no ground within 2 m stays where it is.
  void AlignToGround();

  /// The body of this mine: itself, or for the sphere the mine above it.
  MineExplosion* body();

 private:
  void explode();
  void blast();
  void switchOffSphere();

  double explodedAt_ = 0;
  bool blastDealt_ = false;
};

}  // namespace rl
