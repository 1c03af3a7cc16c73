#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace rl {

class AI;
class AudioSource;
class FPSRigidBodyWalker;
class Random;
class Transform;
class WeaponEffects;

/// A soldier's gun. Its AI calls Fire once per attack; the gun then fires a burst of
/// hit-scan shots by itself, one per fireRate, each a ray from the soldier's eyes toward
/// where the target was last seen, scattered by the target's kind. The first thing a shot
/// meets takes damage between `damage` and twice that: the player, another soldier, or a
/// prop that breaks, falls or blows up. Each shot has its flash, tracer, impact and sound.
class NPCAttack : public Component {
 public:
  static constexpr const char* kTypeName = "NPCAttack";

  // ---- designer fields ----
  /// Each axis of the aim point is offset by up to this.
  float inaccuracy = 0.5f;
  /// Seconds between the shots of a burst.
  float fireRate = 0.097f;
  int burstShots = 3;
  /// Up to this many minus one extra shots per burst.
  int randomShots = 1;
  /// Push given to a body that is hit.
  float force = 20;
  /// Least damage per hit; the most is twice this.
  float damage = 10;
  bool isMeleeAttack = false;
  /// The flash model and where it sits.
  Ref<Renderer> muzzleFlash;
  Ref<SceneObject> muzzleFlashTransform;
  AudioClipPtr firesnd;
  /// Lowest random pitch of the shot sound.
  float fireFxRandPitch = 0.86f;

  // ---- state ----
  Ref<AI> AIComponent;
  Ref<WeaponEffects> WeaponEffectsComponent;
  Ref<FPSRigidBodyWalker> FPSWalker;
  Ref<SceneObject> playerObj;
  Transform* myTransform = nullptr;
  Vec3 targetPos{0};
  float damageAmt = 0;
  bool doneShooting = true;
  int shotsFired = 0;
  /// The random extra of this burst has been drawn.
  bool randBurstState = false;
  int randShotsAmt = 0;
  /// A shot was fired less than fireRate ago.
  bool shooting = false;
  /// No shots while set.
  bool reloading = false;
  /// A new shot wants the flash shown.
  bool mFlashState = false;
  Vec3 rayOrigin{0};
  Vec3 targetDir{0};
  std::vector<RaycastHit> hits;
  bool hitObject = false;
  Ref<AudioSource> aSource;
  float shootStartTime = 0;

  template <class V>
  void fields(V& v) {
    v("inaccuracy", inaccuracy);
    v("fireRate", fireRate);
    v("burstShots", burstShots);
    v("randomShots", randomShots);
    v("force", force);
    v("damage", damage);
    v("isMeleeAttack", isMeleeAttack);
    v("muzzleFlash", muzzleFlash);
    v("muzzleFlashTransform", muzzleFlashTransform);
    v("firesnd", firesnd);
    v("fireFxRandPitch", fireFxRandPitch);
    v("shotsFired", shotsFired);
    v("doneShooting", doneShooting);
  }

  template <class M>
  static void methods(M& m) {
    m("Fire", &NPCAttack::Fire);
  }

  void onEnable() override;
  /// Advances the burst.
  void update() override;
  /// Shows or hides the muzzle flash.
  void lateUpdate() override;

  /// Starts firing (the AI's shoot sequence), then once a frame until the burst is done.
  void Fire();
  /// One shot.
  void FireOneShot();

 private:
  /// The player, its walker and its weapon effects, through the main camera's rig.
  void findPlayer();
  float now() const;
  /// The AI's target is still one to shoot at: the player, the player's lean object, or a
  /// character whose AI runs.
  bool targetValid() const;
  void endBurst();
  /// Where the next shot goes: the target's last seen point, scattered by its kind.
  Vec3 aimPoint(Random& random) const;
  /// The nearest of `hits` that is not a part of this soldier, or null.
  const RaycastHit* firstHitPastSelf() const;
  /// The push, impact and damage of a shot that met something.
  void hitTarget(const RaycastHit& hit, Random& random);
};

}  // namespace rl
