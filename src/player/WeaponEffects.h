#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"

namespace rl {

class Collider;
class SceneObject;
class WeaponBehavior;
struct RaycastHit;

/// The shot and explosion effects, on the player: the impact burst, sound and bullet mark
/// of each surface, tracers, and the explosion. Every effect is one scene object that is
/// moved and emitted again on each use; only bullet marks come from the object pool.
class WeaponEffects : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponEffects";
  /// Particles one emission may edit (the size of the shared buffer).
  static constexpr int kParticleBuffer = 256;

  // ---- designer fields ----
  /// Impact objects by surface; each one's children are particle systems.
  Ref<SceneObject> dirtImpact;
  Ref<SceneObject> metalImpact;
  Ref<SceneObject> woodImpact;
  Ref<SceneObject> waterImpact;
  Ref<SceneObject> glassImpact;
  Ref<SceneObject> fleshImpact;
  Ref<SceneObject> stoneImpact;
  /// Impact sounds by surface, for gun shots.
  std::vector<AudioClipPtr> defaultImpactSounds;
  std::vector<AudioClipPtr> metalImpactSounds;
  std::vector<AudioClipPtr> woodImpactSounds;
  std::vector<AudioClipPtr> waterImpactSounds;
  std::vector<AudioClipPtr> glassImpactSounds;
  std::vector<AudioClipPtr> fleshImpactSounds;
  std::vector<AudioClipPtr> stoneImpactSounds;
  /// ...and for melee blows.
  std::vector<AudioClipPtr> defaultImpactSoundsMelee;
  std::vector<AudioClipPtr> metalImpactSoundsMelee;
  std::vector<AudioClipPtr> woodImpactSoundsMelee;
  std::vector<AudioClipPtr> fleshImpactSoundsMelee;
  std::vector<AudioClipPtr> stoneImpactSoundsMelee;
  /// Object-pool entries of the bullet marks by surface (one is chosen at random).
  std::vector<int> dirtMarksID;
  std::vector<int> metalMarksID;
  std::vector<int> woodMarksID;
  std::vector<int> glassMarksID;
  std::vector<int> stoneMarksID;
  std::vector<int> dirtMarksMeleeID;
  std::vector<int> metalMarksMeleeID;
  std::vector<int> woodMarksMeleeID;
  /// The explosion: an object whose children are particle systems.
  Ref<SceneObject> explosion;
  Ref<ParticleSystem> playerTracerParticles;
  Ref<ParticleSystem> npcTracerParticles;
  Ref<ParticleSystem> bubbleParticles;
  /// Volume of the last impact sound (chosen by who fired and with what).
  float hitVolumeAmt = 1;

  // ---- state ----
  /// The current surface turns its particles along the hit normal.
  bool rotateParticle = false;
  /// The impact sound chosen last; a surface without sounds keeps it.
  AudioClipPtr hitSound;

  template <class V>
  void fields(V& v) {
    v("dirtImpact", dirtImpact);
    v("metalImpact", metalImpact);
    v("woodImpact", woodImpact);
    v("waterImpact", waterImpact);
    v("glassImpact", glassImpact);
    v("fleshImpact", fleshImpact);
    v("stoneImpact", stoneImpact);
    v("defaultImpactSounds", defaultImpactSounds);
    v("metalImpactSounds", metalImpactSounds);
    v("woodImpactSounds", woodImpactSounds);
    v("waterImpactSounds", waterImpactSounds);
    v("glassImpactSounds", glassImpactSounds);
    v("fleshImpactSounds", fleshImpactSounds);
    v("stoneImpactSounds", stoneImpactSounds);
    v("defaultImpactSoundsMelee", defaultImpactSoundsMelee);
    v("metalImpactSoundsMelee", metalImpactSoundsMelee);
    v("woodImpactSoundsMelee", woodImpactSoundsMelee);
    v("fleshImpactSoundsMelee", fleshImpactSoundsMelee);
    v("stoneImpactSoundsMelee", stoneImpactSoundsMelee);
    v("dirtMarksID", dirtMarksID);
    v("metalMarksID", metalMarksID);
    v("woodMarksID", woodMarksID);
    v("glassMarksID", glassMarksID);
    v("stoneMarksID", stoneMarksID);
    v("dirtMarksMeleeID", dirtMarksMeleeID);
    v("metalMarksMeleeID", metalMarksMeleeID);
    v("woodMarksMeleeID", woodMarksMeleeID);
    v("explosion", explosion);
    v("playerTracerParticles", playerTracerParticles);
    v("npcTracerParticles", npcTracerParticles);
    v("bubbleParticles", bubbleParticles);
    v("hitVolumeAmt", hitVolumeAmt);
  }

  /// The impact burst and sound of a hit on `hitcol` (enemy shots too); returns true.
  bool ImpactEffects(const Collider& hitcol, const Vec3& hitPoint, bool NpcAttack, bool meleeAttack,
                     const Vec3& rayNormal);
  /// A bullet mark from the pool where the ray hit, unless the surface takes none.
  void BulletMarks(const RaycastHit& hit, bool meleeAttack);
  /// A tracer along `direction` from `position` (bubbles under water).
  void BulletTracers(const Vec3& direction, const Vec3& position, float tracerDist,
                     float tracerDistSwim, bool isPlayer);
  /// An explosion at `position`.
  void ExplosionEffect(const Vec3& position);
  /// Emits the system's rate of particles, turned along `direction` when the surface asks.
  void EmitRotatedParticle(ParticleSystem& partSysToRotate, const Vec3& direction);

  /// Sends every pooled object stuck to `target` or below it (bullet marks with their
  /// holders) back to the object pool, before `target` is removed.
  static void RecycleBulletMarks(SceneObject& target);

 private:
  /// The weapon in the player's hands, or null.
  WeaponBehavior* currentWeapon() const;
  /// Emits from one impact's particle systems (the object's own and its children's).
  void emitImpact(SceneObject& impact, const Vec3& rayNormal);

  std::array<Particle, kParticleBuffer> particles_{};
};

}  // namespace rl
